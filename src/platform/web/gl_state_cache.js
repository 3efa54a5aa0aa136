// WebGL answers a few state queries (the blend factors and equations, the scissor box) only
// after a round trip to the browser's GPU process, which first runs every command queued
// before it: a frame that reads them (the UI pass saves and restores the state it changes)
// waits for its own scene to be drawn, and the page loses the overlap of its next frame with
// the GPU's work. The page keeps its own copy of that state, set through these
// calls, and answers the reads from it; what was never set is read from WebGL once.
mergeInto(LibraryManager.library, {
  $tessGlState: {
    // The copy of the context in use (a new context, e.g. after a lost one, starts afresh).
    of: function() {
      if (!GLctx.tessState) GLctx.tessState = {};
      return GLctx.tessState;
    },
    // The state kept: GL name -> its key in the copy.
    ints: {
      0x80C9: 'blendSrcRgb',   // GL_BLEND_SRC_RGB
      0x80C8: 'blendDstRgb',   // GL_BLEND_DST_RGB
      0x80CB: 'blendSrcAlpha', // GL_BLEND_SRC_ALPHA
      0x80CA: 'blendDstAlpha', // GL_BLEND_DST_ALPHA
      0x8009: 'blendEqRgb',    // GL_BLEND_EQUATION_RGB
      0x883D: 'blendEqAlpha',  // GL_BLEND_EQUATION_ALPHA
      0x0C10: 'scissorBox',    // GL_SCISSOR_BOX
    },
    // Writes the kept value of `name` to `p`; false when it is not one kept.
    read: function(name, p) {
      var key = tessGlState.ints[name];
      if (!key) return false;
      var state = tessGlState.of();
      if (state[key] === undefined) {
        var value = GLctx.getParameter(name);
        state[key] = typeof value === 'number' ? [value] : Array.prototype.slice.call(value);
      }
      var values = state[key];
      for (var i = 0; i < values.length; ++i) HEAP32[(p >> 2) + i] = values[i];
      return true;
    },
  },

  glBlendFunc__deps: ['$tessGlState'],
  glBlendFunc: function(src, dst) {
    var s = tessGlState.of();
    s.blendSrcRgb = s.blendSrcAlpha = [src];
    s.blendDstRgb = s.blendDstAlpha = [dst];
    GLctx.blendFunc(src, dst);
  },
  glBlendFuncSeparate__deps: ['$tessGlState'],
  glBlendFuncSeparate: function(srcRgb, dstRgb, srcAlpha, dstAlpha) {
    var s = tessGlState.of();
    s.blendSrcRgb = [srcRgb];
    s.blendDstRgb = [dstRgb];
    s.blendSrcAlpha = [srcAlpha];
    s.blendDstAlpha = [dstAlpha];
    GLctx.blendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
  },
  glBlendEquation__deps: ['$tessGlState'],
  glBlendEquation: function(mode) {
    var s = tessGlState.of();
    s.blendEqRgb = s.blendEqAlpha = [mode];
    GLctx.blendEquation(mode);
  },
  glBlendEquationSeparate__deps: ['$tessGlState'],
  glBlendEquationSeparate: function(rgb, alpha) {
    var s = tessGlState.of();
    s.blendEqRgb = [rgb];
    s.blendEqAlpha = [alpha];
    GLctx.blendEquationSeparate(rgb, alpha);
  },
  glScissor__deps: ['$tessGlState'],
  glScissor: function(x, y, w, h) {
    tessGlState.of().scissorBox = [x, y, w, h];
    GLctx.scissor(x, y, w, h);
  },
  glGetIntegerv__deps: ['$tessGlState', '$emscriptenWebGLGet'],
  glGetIntegerv: function(name, p) {
    if (!p || !tessGlState.read(name, p)) emscriptenWebGLGet(name, p, 0);
  },
});
