// SDL's audio backend calls two runtime helpers from its inline JavaScript, which pulls in
// nothing by itself: this library function depends on both, so linking it brings them.
mergeInto(LibraryManager.library, {
  tessKeepSdlAudioHelpers__deps: ['$dynCall', '$autoResumeAudioContext'],
  tessKeepSdlAudioHelpers: function() {},
});
