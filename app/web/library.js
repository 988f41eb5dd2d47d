// Runtime helpers that SDL's browser code calls and this runtime does not bring along by itself.
mergeInto(LibraryManager.library, {
  // Browsers start audio suspended until the player touches the page: SDL's audio hands its context
  // here to be resumed at the first touch, click or key.
  $autoResumeAudioContext: function (context) {
    var kinds = ['touchend', 'mousedown', 'keydown'];
    var resume = function () {
      if (context.state === 'suspended')
        context.resume();
      else
        kinds.forEach(function (kind) { document.removeEventListener(kind, resume, true); });
    };
    kinds.forEach(function (kind) { document.addEventListener(kind, resume, true); });
  },
  // Pulls the helpers in: SDL's audio callback goes through dynCall.
  stumpcut_runtime_helpers__deps: ['$dynCall', '$autoResumeAudioContext'],
  stumpcut_runtime_helpers: function () {},
});
