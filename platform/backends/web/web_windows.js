// The web backend's windows (an emscripten --js-library beside web_library.js): the main window is the
// page's canvas, every other one a framed canvas over it; each canvas sized on the page as large as its
// room allows, by a whole factor where one fits, and the keyboard kept on the program's newest window.
// The main window takes the room the page gives it (fitMainWindow, the page's "Fit to window"); its
// picture with the open dialogs over it is one canvas for the page's "Download picture (PNG)".

mergeInto(LibraryManager.library, {
  $webWindows__deps: ['$webHost', '$webRules', '$webInput', '$webPresent', '$webProbes'],
  $webWindows: {
    windows: null,         // id -> {canvas, context, frame, title, shown, pending, x, y, ownerId,
                           //        texts: the visible texts to show after the next picture, or null,
                           //        controls: a dialog's controls to show with them, or null,
                           //        picture: where the picture last drawn lies in the program's memory}
    nextId: 1,
    mainId: 0,             // the main window: the page's own canvas
    defaultSize: null,     // the main window's size as it opened, the desktop's

    start: function() {
      webWindows.windows = {};
      window.addEventListener('resize', webWindows.relayout);
    },

    // An embedded page never takes the keyboard from the page around it: only once the visitor has
    // clicked or tapped into it.
    mayTakeFocus: function() {
      return !Module['embedded'] || document.hasFocus();
    },
    focusKeyboardWindow: function() {
      if (!webWindows.mayTakeFocus()) return;
      var newest = null;
      for (var id in webWindows.windows) {
        var w = webWindows.windows[id];
        if (w.frame && !w.frame.hidden) newest = w;
      }
      var target = newest || webWindows.windows[webWindows.mainId];
      if (target) target.canvas.focus({preventScroll: true});
    },
    // The CSS pixels left and right of the main window's canvas that the page keeps free: its margin.
    pageMargin: function() {
      var main = webWindows.windows[webWindows.mainId];
      return main ? main.canvas.getBoundingClientRect().left + window.scrollX : 0;
    },
    // The room the page gives the main window's picture, [width, height] in CSS pixels: the page's
    // answer (Module.pictureRoom, which lays the page out for the browser window first), else the
    // browser window's less the page's margins.
    pictureRoom: function() {
      if (Module['pictureRoom']) return Module['pictureRoom']();
      var margin = webWindows.pageMargin();
      return [document.documentElement.clientWidth - 2 * margin, window.innerHeight - 2 * margin];
    },
    // CSS pixels per client pixel of a window: the main window's as large as its room allows; a dialog
    // as large as the main window's picture allows, never smaller than that picture's scale (a phone
    // shows its text larger than the picture's).
    cssPerPixel: function(w, room) {
      var ratio = window.devicePixelRatio;
      var main = webWindows.windows[webWindows.mainId] || w;
      var per = webRules.pictureCssPerPixel(ratio, main.canvas.width, main.canvas.height, room[0], room[1]);
      if (w === main) return per;
      var frame = webWindows.FRAME;
      var dialogPer = webRules.pictureCssPerPixel(ratio, w.canvas.width, w.canvas.height,
                                                  main.canvas.width * per - frame.width,
                                                  window.innerHeight - frame.height);
      return Math.max(per, dialogPer);
    },
    // A dialog's frame around its client area (style.css): CSS pixels across and down, and left of and
    // above the client area.
    FRAME: {width: 16, height: 39, left: 8, top: 31},
    // Sizes a canvas's CSS box (its height follows from its width) and its smoothing, and places a
    // dialog's frame, in CSS pixels: where the desktop puts it over the main window, moved within the
    // main window's width (the page clips there, style.css), below the page's top and, where the browser
    // window is low (a phone turned on its side), up into it.
    layOut: function(w) {
      var main = webWindows.windows[webWindows.mainId] || w;
      var room = webWindows.pictureRoom();
      var per = webWindows.cssPerPixel(w, room);
      w.canvas.style.width = (w.canvas.width * per) + 'px';
      w.canvas.classList.toggle('modlab-smooth', !webRules.isSharp(window.devicePixelRatio, per));
      if (w.frame) {
        var mainPer = webWindows.cssPerPixel(main, room);
        var frame = webWindows.FRAME;
        var rightmost = main.canvas.width * mainPer - (w.canvas.width * per + frame.width - frame.left);
        var left = Math.max(frame.left, Math.min(w.x * mainPer, rightmost));
        var pageTop = main.canvas.getBoundingClientRect().top + window.scrollY;
        var lowest = window.innerHeight - pageTop - (w.canvas.height * per + frame.height - frame.top);
        var top = Math.max(frame.top - pageTop, Math.min(w.y * mainPer, lowest));
        w.frame.style.left = (main.canvas.offsetLeft + left) + 'px';
        w.frame.style.top = (main.canvas.offsetTop + top) + 'px';
      }
    },
    // The main window's picture at its own pixel size, as the capture tool composes it: its canvas, or
    // with a dialog open a copy with the dialog's client area over it where the program placed it (the
    // page moves only its frame); null before the main window opens.
    picture: function() {
      var main = webWindows.windows[webWindows.mainId];
      if (!main) return null;
      var shown = Object.keys(webWindows.windows).map(function(id) { return webWindows.windows[id]; })
          .filter(function(w) { return w.frame && !w.frame.hidden; });
      if (shown.length === 0) return main.canvas;
      var picture = document.createElement('canvas');
      picture.width = main.canvas.width;
      picture.height = main.canvas.height;
      var context = picture.getContext('2d');
      context.drawImage(main.canvas, 0, 0);
      shown.forEach(function(w) { context.drawImage(w.canvas, w.x, w.y); });
      return picture;
    },
    // The page showed `line` first in its own copy of the text of the dialog drawn on `canvas`.
    scrollText: function(canvas, line) {
      for (var id in webWindows.windows) {
        if (webWindows.windows[id].canvas === canvas) webHost.push(webHost.TEXT_SCROLLED, {window: id, y: line});
      }
    },
    // The page hears of a dialog shown or gone before the keyboard moves, so that what it makes of the
    // page around the dialog (inert behind it) is in place when the keyboard arrives.
    dialogShown: function(w, shown) {
      if (Module['onDialogShown']) Module['onDialogShown'](w.frame, w.canvas, shown);
    },
    // A new window size or orientation, or a zoom: every window takes the scale that fits it.
    relayout: function() {
      for (var id in webWindows.windows) webWindows.layOut(webWindows.windows[id]);
    },
    // Gives the main window the room the page gives its picture (pictureRoom), within `bounds` (the
    // client sizes at which the program's texts stay apart and whole, webRules.fittedClientSize); with
    // `fit` false, the size it opened with.
    fitMainWindow: function(fit, bounds) {
      var main = webWindows.windows[webWindows.mainId];
      if (!main || !webWindows.defaultSize) return;
      var size = webWindows.defaultSize;
      if (fit) {
        var room = webWindows.pictureRoom();
        size = webRules.fittedClientSize(room[0], room[1], window.devicePixelRatio, bounds || null);
      }
      webHost.push(webHost.RESIZED, {window: webWindows.mainId, width: size[0], height: size[1]});
    },
  },

  // The first window that is no dialog is the page's canvas; a dialog (or a message box) is a framed
  // canvas over the page's canvas, a modal dialog to assistive technology, named by its caption.
  web_js_open_window__deps: ['$webWindows'],
  web_js_open_window: function(ownerId, x, y, width, height, isDialog, title, titleLength) {
    var id = webWindows.nextId++;
    var w = {x: x, y: y, ownerId: ownerId, pending: null, shown: false, frame: null, texts: null,
             controls: null};
    if (!isDialog && !webWindows.mainId) {
      webWindows.mainId = id;
      w.canvas = Module['canvas'];
      webWindows.defaultSize = [width, height];
    } else {
      w.frame = document.createElement('div');
      w.frame.className = 'modlab-dialog';
      w.frame.hidden = true;
      w.title = document.createElement('div');
      w.title.className = 'modlab-dialog-title';
      w.title.id = 'modlab-dialog-title-' + id;
      w.title.textContent = webHost.decode(title, titleLength);
      w.frame.setAttribute('role', 'dialog');
      w.frame.setAttribute('aria-modal', 'true');
      w.frame.setAttribute('aria-labelledby', w.title.id);
      w.canvas = document.createElement('canvas');
      w.frame.appendChild(w.title);
      w.frame.appendChild(w.canvas);
      Module['canvas'].parentElement.appendChild(w.frame);
    }
    // The pictures are opaque, and a canvas that says so and skips the compositor's synchronisation
    // takes far less of the page's thread per animation frame, time the sweep's 3 ms waits would
    // otherwise lose. Every picture is drawn in the program's memory and only copied in, and the tests
    // read it back: a canvas kept in memory (willReadFrequently) takes a copy at once, where one kept on
    // the GPU (WebKitGTK's, on software GL) spent about 1.6 ms on each and its web process crashed
    // mid-sweep.
    w.context = w.canvas.getContext('2d', {alpha: false, desynchronized: true, willReadFrequently: true});
    w.canvas.width = width;
    w.canvas.height = height;
    webWindows.windows[id] = w;
    webInput.listenToCanvas(w.canvas, id);
    w.canvas.addEventListener('contextrestored', function() {
      if (webWindows.windows[id]) webPresent.redrawRestored(webWindows.windows[id]);
    });
    webWindows.layOut(w);
    if (id === webWindows.mainId) {
      if (webWindows.mayTakeFocus()) w.canvas.focus({preventScroll: true});
      if (Module['onMainWindowOpened']) Module['onMainWindowOpened']();
    }
    return id;
  },

  web_js_close_window__deps: ['$webWindows'],
  web_js_close_window: function(id) {
    var w = webWindows.windows[id];
    if (!w) return;
    delete webWindows.windows[id];
    if (w.frame) {
      if (!w.frame.hidden) webProbes.openDialogsChanged(-1);
      w.frame.remove();
      webWindows.dialogShown(w, false);
      webWindows.focusKeyboardWindow();
    }
  },

  web_js_show_window__deps: ['$webWindows'],
  web_js_show_window: function(id, visible) {
    var w = webWindows.windows[id];
    if (!w || !w.frame || w.frame.hidden === !visible) return;
    w.frame.hidden = !visible;
    webProbes.openDialogsChanged(visible ? 1 : -1);
    webWindows.dialogShown(w, visible);
    webWindows.focusKeyboardWindow();
  },

  web_js_set_title__deps: ['$webWindows'],
  web_js_set_title: function(id, title, length) {
    var w = webWindows.windows[id];
    if (w && w.title) w.title.textContent = webHost.decode(title, length);
  },

  web_js_screen_width: function() {
    return screen.availWidth | 0;
  },
});
