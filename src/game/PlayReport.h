#pragma once
#include <cstdint>
#include <string>

// What the plays of one run reached, read from the game's state as a player would see it: the rings,
// the rings cut, the pieces broken off, the frame the reveal began, the coins in the bank, the
// offline earnings the pop-up paid, the run's score and records, the experience, the levels played and
// the saw skins owned. A run with several plays keeps
// the furthest any of them got. The autoplay and --report print it as one JSON line.
class PlayReport
{
public:
    PlayReport();
    ~PlayReport();
    PlayReport(const PlayReport&) = delete; // it listens to the score by its address
    PlayReport& operator=(const PlayReport&) = delete;

    // Reads the game's state; call once a frame.
    void Observe();
    bool RevealReached() const { return m_revealFrame >= 0; }
    int32_t RevealFrame() const { return m_revealFrame; }
    int32_t SlicesCut() const { return m_slicesCut; }
    int64_t OfflineEarningsPaid() const { return m_offlineEarningsPaid; }
    // {"slices": K, "slicesCut": K, "piecesReleased": N, "revealFrame": F, "frames": T, "coins": C,
    //  "offlineEarningsPaid": P, "score": S, "bestScore": B, "xp": X, "xpLevel": L, "levelsCompleted": C,
    //  "skinsOwned": K, "skinEquipped": "<client id>", "level": L, "stage": ["<scene>", ...],
    //  "scenesLoaded": ["<scene>", ...]}: the level whose stage is loaded (-1 for none), that stage's
    //  scenes in load order, and every scene loaded now in load order.
    std::string Summary() const;

private:
    void ObserveOfflineEarnings();
    void OnScoreChanged(int32_t score) { m_score = score; }

    int32_t m_slices = 0;
    int32_t m_slicesCut = 0;
    int32_t m_piecesReleased = 0;
    int32_t m_revealFrame = -1;
    int64_t m_offlineEarningsOffered = 0; // shown by the pop-up that is open now
    int64_t m_moneyWhenOffered = 0;
    int64_t m_offlineEarningsPaid = 0;
    int32_t m_score = 0; // the run's score as last announced (the level-complete screen folds it in)
};
