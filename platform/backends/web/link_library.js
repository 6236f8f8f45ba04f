// The page's side of a link that opens a program in a given state (an emscripten --js-library beside
// web_library.js): the script the link carries in its fragment, the keys the program reads, the link to
// what the program shows, and the one-line notice the page shows (in Module.linkNotice) when the program
// cannot use the script. The link is data: it reaches the page only as the notice's text.
mergeInto(LibraryManager.library, {
  $webLink__deps: ['$webHost'],
  $webLink: {
    // Asks the program for a link to what it shows (Module.modlab.requestLink); the page hears the
    // answer through Module.onLink.
    requestLink: function() {
      webHost.push(webHost.LINK_WANTED, {});
    },
    // The value of `name` in the fragment (#script=...&...), percent-decoded; null when it is absent,
    // undefined when it is not valid percent-encoding.
    fragmentValue: function(name) {
      var parts = location.hash.replace(/^#/, '').split('&');
      for (var i = 0; i < parts.length; i++) {
        var at = parts[i].indexOf('=');
        if (at >= 0 && parts[i].slice(0, at) === name) {
          try {
            return decodeURIComponent(parts[i].slice(at + 1).replace(/\+/g, ' '));
          } catch (malformed) {
            return undefined;
          }
        }
      }
      return null;
    },
    // Writes a text as single bytes (a character above 127 as '?', which the script's parser then names in
    // its message); the length written, or -2 when it does not fit.
    write: function(text, buffer, capacity) {
      if (text.length > capacity) return -2;
      for (var i = 0; i < text.length; i++) {
        var code = text.charCodeAt(i);
        HEAPU8[buffer + i] = code < 128 ? code : 63;
      }
      return text.length;
    },
  },

  // The link's script: its length, 0 without one, -1 when the fragment is not valid percent-encoding, -2
  // when it is longer than `capacity`.
  web_js_link_script__deps: ['$webLink'],
  web_js_link_script: function(buffer, capacity) {
    var script = webLink.fragmentValue('script');
    if (script === undefined) return -1;
    return script === null ? 0 : webLink.write(script, buffer, capacity);
  },

  // The keys the program reads, as the capture scripts name them ("Up Down Enter F1 F2"), from the page.
  web_js_program_keys__deps: ['$webLink'],
  web_js_program_keys: function(buffer, capacity) {
    return webLink.write(Module['programKeys'] || '', buffer, capacity);
  },

  // The link to what the program shows, for the page's "Link to this picture" (Module.onLink): the
  // script, whether the run kept the programs' pace, whether it took clicks (which no script holds), and
  // whether the script is within what a link may ask for.
  web_js_show_link__deps: ['$webHost'],
  web_js_show_link: function(script, length, keptPace, clicked, fits) {
    if (!Module['onLink']) return;
    var text = webHost.decode(script, length);
    Module['onLink']({script: text, keptPace: keptPace !== 0, clicked: clicked !== 0, fits: fits !== 0});
  },

  web_js_link_notice__deps: ['$webHost'],
  web_js_link_notice: function(text, length) {
    var notice = Module['linkNotice'];
    if (!notice) return;
    notice.textContent = webHost.decode(text, length);
    notice.hidden = false;
  },
});
