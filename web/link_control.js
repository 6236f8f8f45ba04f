// "Link to this picture" on a program page: asks the program for the script that leads to what it shows
// (the keys pressed since it started, with their times), makes the page's address with it
// (#script=..., spaces as '+', which the page reads back as spaces), copies it where the browser allows
// the clipboard, and shows it in a box in any case, selected for copying by hand. One line says when the
// link may show other pixels: the run did not keep the programs' pace, or the program took clicks, which
// no script holds; and one when the page was opened from disk, whose link opens only on this computer.
// In a frame the box lies over the picture at the frame's foot (style.css), inside the frame. Written into each program page (web/CMakeLists.txt).
var modlabLinkControl = (function() {
  'use strict';

  // The page's address with the script, without the fragment or ?embed it was opened with.
  function address(script) {
    var url = new URL(location.href);
    url.hash = '';
    url.searchParams.delete('embed');
    var page = url.href.replace(/#$/, '');
    return script ? page + '#script=' + encodeURIComponent(script).replace(/%20/g, '+') : page;
  }

  // Wires the control: `request` asks the program for the link; the answer comes through show(), in the
  // box around the output and the status, which `close` (in it) hides again.
  function wire(button, close, request) {
    button.addEventListener('click', request);
    close.addEventListener('click', function() {
      close.parentNode.hidden = true;
      button.focus();
    });
  }

  // Shows the program's answer, {script, keptPace, clicked, fits}, in the page's words (page_text.js).
  function show(output, status, answer, pageText) {
    var lines = [];
    output.parentNode.hidden = false;
    if (!answer.fits) {
      output.hidden = true;
      status.textContent = pageText.text('linkTooLong');
      status.hidden = false;
      return;
    }
    if (!answer.keptPace) lines.push(pageText.text('linkOtherPace'));
    if (answer.clicked) lines.push(pageText.text('linkWithoutClicks'));
    if (location.protocol === 'file:') lines.push(pageText.text('linkOnlyHere'));
    output.value = address(answer.script);
    output.hidden = false;
    output.focus();
    output.select();
    function say(copied) {
      status.textContent = [pageText.text(copied ? 'linkCopied' : 'linkToCopy')].concat(lines).join(' ');
      status.hidden = false;
    }
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      navigator.clipboard.writeText(output.value).then(function() { say(true); }, function() { say(false); });
    } else {
      say(false);
    }
  }

  return {address: address, wire: wire, show: show};
})();
if (typeof module === 'object') module.exports = modlabLinkControl;
