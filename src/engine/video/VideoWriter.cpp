/*
 * Turns raw pictures and float sound into an MP4 by passing them through a locked queue to one
 * worker thread. AddFrame and AddSound pack a copy into a Job, Work takes the jobs in order and
 * encodes them, and Encode hands the finished packets to the file writer. The FFmpeg objects
 * belong to the worker while it runs, so Finish and the destructor join it before they touch them.
 * The first failure is kept as text and thrown at the caller's next hand-over or at Finish.
 * Without the FFmpeg libraries a second set of definitions is built whose constructor throws.
 */
#include "engine/video/VideoWriter.h"

#include "engine/render/Texture2D.h"

#ifdef STUMPCUT_HAVE_FFMPEG
// FFmpeg's headers are plain C and carry no C++ linkage guard; without this wrapper the linker
// would look for mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Engine
{
#ifdef STUMPCUT_HAVE_FFMPEG
namespace
{
// Frames waiting for the worker; beyond this the frame loop waits (each is a full RGBA picture).
constexpr size_t MAX_QUEUED_FRAMES = 8;
// EncodeSoundFrame splits the samples into exactly two planes, so this number cannot change alone.
constexpr int32_t SOUND_CHANNELS = 2;
constexpr int64_t SOUND_BIT_RATE = 160'000;
// Constant quality: near-transparent for flat-shaded game pictures at a store clip's size.
constexpr const char* PICTURE_QUALITY = "18";
constexpr const char* ENCODER_PRESET = "veryfast";

// av_strerror writes a generic text for codes it does not know, so the result is usable either
// way.
std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Carries either a picture or sound. Work tells them apart by whether the picture is empty, so a
// job must not fill both.
struct Job
{
    std::vector<uint8_t> picture; // RGBA, rows bottom to top
    std::vector<float> sound;     // interleaved stereo
};
} // namespace

// Everything FFmpeg needs plus the hand-over queue. Open fills it on the caller's thread before
// the worker starts, and Drain uses it again after the worker has ended, so the encoder fields
// need no lock.
struct VideoWriter::Impl
{
    std::string name; // the file, for messages
    VideoSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* soundFrame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;
    // Timestamps counted in each encoder's own time base: pictures for video, sample frames for
    // sound. At 30 pictures a second, picture 90 lies at 3 seconds.
    int64_t nextPicture = 0;
    int64_t nextSample = 0;
    std::vector<float> pendingSound; // interleaved, less than one encoder frame

    // Owned by the worker once it runs; the rest below is shared under the lock.
    std::thread worker;
    std::mutex lock;
    // Serves both directions: the worker waits on it for jobs and Push waits on it for room. Hence
    // notify_all, since a single wake-up could reach the wrong waiter.
    std::condition_variable changed;
    std::deque<Job> jobs;
    // Counts waiting pictures only; sound jobs are not held back by the limit.
    size_t queuedPictures = 0;
    bool closing = false;
    // The first error, never cleared. Once it is set, Push throws it and the worker discards what
    // is still queued.
    std::string failure;
    double encoderSeconds = 0.0;

    // Copes with a half-finished Open, because these FFmpeg free functions accept null. The worker
    // must be joined by now: destroying a running std::thread ends the program.
    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&soundFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (format)
        {
            // The output handle is reached through the format context, so it is closed before that
            // context is freed.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // A code of 0 means there is no FFmpeg error to quote, so the message ends after the
    // description.
    [[noreturn]] void Fail(const std::string& what, int code) const
    {
        throw VideoError(name + ": " + what + (code < 0 ? " (" + ErrorText(code) + ")" : ""));
    }

    // FFmpeg reports errors as negative numbers; zero and positive results pass.
    void Check(int code, const std::string& what) const
    {
        if (code < 0)
            Fail(what, code);
    }

    // The order matters: an encoder is opened before its parameters are copied to its stream, and
    // both streams exist before the header is written. The file itself is created near the end, so
    // a missing encoder leaves the disk untouched.
    void Open(const std::filesystem::path& file)
    {
        Check(avformat_alloc_output_context2(&format, nullptr, "mp4", file.string().c_str()),
              "no MP4 writer in this build");
        // libx264 is tried first because the preset and crf options below are its own. The results
        // of setting them are not checked, so another H.264 encoder without them still opens.
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        if (!h264)
            h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!h264)
            Fail("no H.264 encoder in this build's FFmpeg libraries", 0);
        video = avcodec_alloc_context3(h264);
        video->width = settings.width;
        video->height = settings.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = AVRational{1, settings.framesPerSecond};
        video->framerate = AVRational{settings.framesPerSecond, 1};
        // At most two seconds between key pictures, which keeps seeking quick: 60 pictures at 30 a
        // second.
        video->gop_size = settings.framesPerSecond * 2;
        // The conversion below uses the standard-definition matrix in video range; say so in the file,
        // so players and decoders turn it back into the same colours.
        video->colorspace = AVCOL_SPC_SMPTE170M;
        video->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the codec's setup data in the file header rather than in the stream. The flag
        // takes effect only if set before avcodec_open2.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(video->priv_data, "preset", ENCODER_PRESET, 0);
        av_opt_set(video->priv_data, "crf", PICTURE_QUALITY, 0);
        Check(avcodec_open2(video, h264, nullptr), "the H.264 encoder does not open");
        videoStream = avformat_new_stream(format, nullptr);
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        Check(avcodec_parameters_from_context(videoStream->codecpar, video),
              "the video stream cannot be set up");

        if (settings.soundSampleRate > 0)
        {
            const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
            if (!aac)
                Fail("no AAC encoder in this build's FFmpeg libraries", 0);
            sound = avcodec_alloc_context3(aac);
            // Planar floats, one plane per channel; EncodeSoundFrame converts from the interleaved
            // input.
            sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
            sound->sample_rate = settings.soundSampleRate;
            sound->bit_rate = SOUND_BIT_RATE;
            av_channel_layout_default(&sound->ch_layout, SOUND_CHANNELS);
            sound->time_base = AVRational{1, settings.soundSampleRate};
            if (format->oformat->flags & AVFMT_GLOBALHEADER)
                sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            Check(avcodec_open2(sound, aac, nullptr), "the AAC encoder does not open");
            soundStream = avformat_new_stream(format, nullptr);
            soundStream->time_base = sound->time_base;
            Check(avcodec_parameters_from_context(soundStream->codecpar, sound),
                  "the sound stream cannot be set up");
            // No sample buffer is allocated yet, because its size depends on the sample count of
            // each frame.
            soundFrame = av_frame_alloc();
            soundFrame->format = sound->sample_fmt;
            soundFrame->sample_rate = sound->sample_rate;
            Check(av_channel_layout_copy(&soundFrame->ch_layout, &sound->ch_layout), "no sound frame");
        }

        picture = av_frame_alloc();
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        Check(av_frame_get_buffer(picture, 0), "no memory for a picture");
        // Input and output sizes are equal, so this changes the pixel format without resizing.
        scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width,
                                settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            Fail("the picture conversion cannot be set up", 0);
        packet = av_packet_alloc();

        Check(avio_open(&format->pb, file.string().c_str(), AVIO_FLAG_WRITE), "cannot be created");
        // Writing the header may replace the streams' time bases, which is why Encode rescales
        // every packet.
        Check(avformat_write_header(format, nullptr), "the file's header cannot be written");
        headerWritten = true;
    }

    // Writes every packet the encoder has ready; a null frame drains it.
    void Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        Check(avcodec_send_frame(codec, frame), "the encoder refused a frame");
        while (true)
        {
            // EAGAIN means the encoder wants more input first, and EOF that a drain is complete;
            // neither is an error. One frame may yield no packet or several.
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            Check(received, "the encoder failed");
            // From encoder ticks to stream ticks: with a stream time base of 1/15360 at 30
            // pictures a second, picture 1 moves from 1 to 512.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The writer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round. It may hold packets back to interleave sound and pictures by
            // time.
            Check(av_interleaved_write_frame(format, packet), "cannot be written");
        }
    }

    void EncodePicture(const std::vector<uint8_t>& rgba)
    {
        // The encoder may still refer to the previous picture's buffer; this gives the frame a
        // buffer of its own before it is overwritten.
        Check(av_frame_make_writable(picture), "no memory for a picture");
        // Start at the top row and walk down: the frame's rows go bottom to top.
        const int rowBytes = settings.width * 4;
        // For 720x1280 a row is 2880 bytes and the top row starts at 1279 * 2880 = 3683520. The
        // negative stride then steps back one row at a time, flipping the picture without a second
        // copy.
        const uint8_t* top = rgba.data() + static_cast<size_t>(settings.height - 1) * rowBytes;
        const uint8_t* source[1] = {top};
        const int strides[1] = {-rowBytes};
        sws_scale(scaler, source, strides, 0, settings.height, picture->data, picture->linesize);
        picture->pts = nextPicture++;
        Encode(video, videoStream, picture);
    }

    void EncodeSoundFrame(const float* interleaved, int32_t frames)
    {
        // The sample count must be set before the buffer is requested, since it determines the
        // size.
        soundFrame->nb_samples = frames;
        Check(av_frame_get_buffer(soundFrame, 0), "no memory for sound");
        auto* left = reinterpret_cast<float*>(soundFrame->data[0]);
        auto* right = reinterpret_cast<float*>(soundFrame->data[1]);
        for (int32_t i = 0; i < frames; ++i)
        {
            left[i] = interleaved[2 * i];
            right[i] = interleaved[2 * i + 1];
        }
        soundFrame->pts = nextSample;
        nextSample += frames;
        Encode(sound, soundStream, soundFrame);
        // Lets go of the buffer, which the encoder may still hold, so the next call gets a fresh
        // one. Unref also resets the frame's fields, hence the three lines that restore them.
        av_frame_unref(soundFrame);
        soundFrame->format = sound->sample_fmt;
        soundFrame->sample_rate = sound->sample_rate;
        av_channel_layout_copy(&soundFrame->ch_layout, &sound->ch_layout);
    }

    // Cuts sound of arbitrary length into the encoder's fixed frame size and keeps the rest. With
    // a frame size of 1024, handing over 1470 sample frames encodes one frame and leaves 446; the
    // next 1470 make 1916, so one more goes out and 892 remain.
    void EncodeSound(const std::vector<float>& interleaved)
    {
        pendingSound.insert(pendingSound.end(), interleaved.begin(), interleaved.end());
        const size_t frameValues = static_cast<size_t>(sound->frame_size) * SOUND_CHANNELS;
        size_t used = 0;
        while (pendingSound.size() - used >= frameValues)
        {
            EncodeSoundFrame(pendingSound.data() + used, sound->frame_size);
            used += frameValues;
        }
        // Removed once after the loop, so the remainder is moved a single time.
        pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
    }

    // Runs on the caller's thread and must follow Join. Leftover sound goes in first, then both
    // encoders are emptied, and only then can the trailer index all packets.
    void Drain()
    {
        if (sound)
        {
            if (!pendingSound.empty())
            {
                // An encoder that wants whole frames gets the last one padded with silence.
                if (!(sound->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME))
                    pendingSound.resize(static_cast<size_t>(sound->frame_size) * SOUND_CHANNELS, 0.0f);
                EncodeSoundFrame(pendingSound.data(),
                                 static_cast<int32_t>(pendingSound.size() / SOUND_CHANNELS));
                pendingSound.clear();
            }
            Encode(sound, soundStream, nullptr);
        }
        Encode(video, videoStream, nullptr);
        Check(av_write_trailer(format), "the file's index cannot be written");
        // Output is buffered, so a full disk can show up late; the error is read before the flush
        // and again after it. avio_closep then nulls the handle, which stops the destructor from
        // closing it twice.
        Check(format->pb->error, "cannot be written");
        avio_flush(format->pb);
        Check(format->pb->error, "cannot be written");
        Check(avio_closep(&format->pb), "cannot be closed");
    }

    void Work()
    {
        while (true)
        {
            Job job;
            {
                std::unique_lock<std::mutex> guard(lock);
                // Closing alone does not end the loop: the queue must also be empty, so jobs
                // handed over before Join are still taken.
                changed.wait(guard, [&] { return !jobs.empty() || closing; });
                if (jobs.empty())
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
                // The place is freed when the job is taken, not when it is encoded, so eight
                // pictures can wait while a ninth is being worked on.
                if (!job.picture.empty())
                    --queuedPictures;
                changed.notify_all();
                if (!failure.empty())
                    continue; // a failed file takes nothing more; the caller hears at its next call
            }
            // Encoding happens outside the lock; otherwise the frame loop would stall for its
            // whole duration.
            const auto start = std::chrono::steady_clock::now();
            std::string error;
            try
            {
                if (!job.picture.empty())
                    EncodePicture(job.picture);
                else
                    EncodeSound(job.sound);
            }
            catch (const VideoError& e)
            {
                error = e.what();
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            std::lock_guard<std::mutex> guard(lock);
            encoderSeconds += spent.count();
            if (!error.empty() && failure.empty())
                failure = error;
        }
    }

    // A picture waits for a free place, and a failure ends that wait too, so the caller gets the
    // error instead of hanging.
    void Push(Job job)
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!job.picture.empty())
        {
            changed.wait(guard, [&] { return queuedPictures < MAX_QUEUED_FRAMES || !failure.empty(); });
            ++queuedPictures;
        }
        if (!failure.empty())
            throw VideoError(failure);
        jobs.push_back(std::move(job));
        changed.notify_all();
    }

    // Stops the worker after the queued jobs; returns its failure, if any.
    std::string Join()
    {
        {
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep.
            std::lock_guard<std::mutex> guard(lock);
            closing = true;
        }
        changed.notify_all();
        if (worker.joinable())
            worker.join();
        // Needs no lock, as the worker has ended.
        return failure;
    }
};

// Asks for both encoders, although a file without sound would need only the first.
bool VideoWriter::Available()
{
    return avcodec_find_encoder(AV_CODEC_ID_H264) && avcodec_find_encoder(AV_CODEC_ID_AAC);
}

VideoWriter::VideoWriter(std::filesystem::path file, const VideoSettings& settings)
    : m_impl(std::make_unique<Impl>()), m_file(std::move(file)), m_settings(settings)
{
    Impl& d = *m_impl;
    d.name = m_file.string();
    d.settings = settings;
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2)
        throw VideoError(d.name + ": H.264 needs an even width and height (got " +
                         std::to_string(settings.width) + "x" + std::to_string(settings.height) + ")");
    if (settings.framesPerSecond <= 0)
        throw VideoError(d.name + ": the frame rate must be positive");
    // This level applies to the whole process, not just to this writer.
    av_log_set_level(AV_LOG_ERROR);
    try
    {
        d.Open(m_file);
    }
    catch (const VideoError&)
    {
        // Noted before the reset, which discards the answer. A failure before the file was opened
        // must not delete an older file at the same path.
        const bool created = d.headerWritten || (d.format && d.format->pb);
        m_impl.reset();
        // The non-throwing remove keeps a failed deletion from replacing the original error.
        std::error_code ignored;
        if (created)
            std::filesystem::remove(m_file, ignored);
        throw;
    }
    // Started last, when nothing can throw any more. The reference stays valid because Finish and
    // the destructor join before releasing the Impl.
    d.worker = std::thread([&d] { d.Work(); });
}

// After Finish there is no Impl and the file stays. Otherwise the queued jobs are still worked off
// before the file is deleted.
VideoWriter::~VideoWriter()
{
    if (!m_impl)
        return;
    m_impl->Join();
    m_impl.reset();
    std::error_code ignored;
    std::filesystem::remove(m_file, ignored); // never finished: no file rather than a broken one
}

void VideoWriter::AddFrame(const Texture2D& frame)
{
    if (!m_impl)
        throw VideoError(m_file.string() + ": the video is already finished");
    if (frame.Width() != m_settings.width || frame.Height() != m_settings.height)
        throw VideoError(m_file.string() + ": frame " + std::to_string(m_framesAdded + 1) + " is " +
                         std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) +
                         ", the video is " + std::to_string(m_settings.width) + "x" +
                         std::to_string(m_settings.height));
    Job job;
    job.picture = frame.Pixels();
    m_impl->Push(std::move(job));
    // Counted after Push, so a refused frame does not lengthen the video.
    ++m_framesAdded;
}

void VideoWriter::AddSound(const float* interleavedStereo, int64_t frames)
{
    if (!m_impl)
        throw VideoError(m_file.string() + ": the video is already finished");
    // A video set up without sound ignores it quietly, so callers need not check.
    if (!m_impl->sound || frames <= 0)
        return;
    Job job;
    // Two floats per sample frame: 1470 frames copy 2940 values.
    job.sound.assign(interleavedStereo, interleavedStereo + frames * SOUND_CHANNELS);
    m_impl->Push(std::move(job));
}

// Worker errors and drain errors meet in one string, so both take the same path of closing,
// removing and throwing. The Impl is gone either way, and a second call throws.
void VideoWriter::Finish()
{
    if (!m_impl)
        throw VideoError(m_file.string() + ": the video is already finished");
    std::string failure = m_impl->Join();
    if (failure.empty())
    {
        try
        {
            m_impl->Drain();
        }
        catch (const VideoError& e)
        {
            failure = e.what();
        }
    }
    if (!failure.empty())
    {
        // Closes the file first; some platforms refuse to delete an open one.
        m_impl.reset();
        std::error_code ignored;
        std::filesystem::remove(m_file, ignored);
        throw VideoError(failure);
    }
    // Kept for the speed figures; the encoders are done.
    const double spent = m_impl->encoderSeconds;
    m_impl.reset();
    m_encoderSecondsAfterFinish = spent;
}

// While the worker runs the figure grows under its lock; after a successful Finish the saved value
// is returned. Time spent in Drain is not included.
double VideoWriter::EncoderSeconds() const
{
    if (!m_impl)
        return m_encoderSecondsAfterFinish;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->encoderSeconds;
}
#else
// An empty definition is enough: the unique_ptr needs a complete type to destroy.
struct VideoWriter::Impl
{
};

bool VideoWriter::Available()
{
    return false;
}

// Throws for any input, so no object exists in this build and the members below merely satisfy the
// linker. The message reads m_file because the parameter has been moved from.
VideoWriter::VideoWriter(std::filesystem::path file, const VideoSettings& settings)
    : m_file(std::move(file)), m_settings(settings)
{
    throw VideoError(m_file.string() +
                     ": this build has no video encoder (the FFmpeg libraries were missing)");
}

VideoWriter::~VideoWriter() = default;
void VideoWriter::AddFrame(const Texture2D&) {}
void VideoWriter::AddSound(const float*, int64_t) {}
void VideoWriter::Finish() {}
double VideoWriter::EncoderSeconds() const
{
    return 0.0;
}
#endif

// 45 frames at 30 a second give 1.5; the casts avoid integer division. The rate cannot be zero
// here, since the constructor refuses it.
double VideoWriter::Seconds() const
{
    return static_cast<double>(m_framesAdded) / static_cast<double>(m_settings.framesPerSecond);
}
} // namespace Engine
