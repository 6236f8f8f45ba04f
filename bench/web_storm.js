// A storm of input events in a program page: keys, the page's key buttons, and pointer presses, moves
// and wheel turns on the canvas, as the page's own listeners receive them, from a seeded generator (the
// same seed gives the same storm). Shared by bench/web_memory.js and the browser tests.
//   await page.evaluate(stormInPage, {seed, count});    // runs in the page; resolves once the program
//                                                        // has taken every record it made
'use strict';

// Runs in the page (it is handed to evaluate as source: nothing from outside it is in reach). The events
// are made by script: an on-screen key is pressed by a pointer no real device owns, which cannot be
// captured, so the button's capture is skipped for it. Every 50 events it waits for the program to take
// what is queued, so that the queue never holds more than a person's hands could have put there.
async function stormInPage({seed, count}) {
  let state = seed >>> 0 || 1;
  const random = (n) => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state % n;
  };
  const keys = [['ArrowUp', 'ArrowUp'], ['ArrowDown', 'ArrowDown'], ['Enter', 'Enter'], ['F1', 'F1'],
                ['F2', 'F2'], ['F3', 'F3'], ['Escape', 'Escape'], ['Tab', 'Tab'], ['KeyA', 'a'], ['Space', ' ']];
  const canvas = Module.canvas;
  const buttons = [...document.querySelectorAll('#key-buttons button[data-code]')];
  const at = () => {
    const box = canvas.getBoundingClientRect();
    return {clientX: box.left + random(Math.max(1, Math.floor(box.width))),
            clientY: box.top + random(Math.max(1, Math.floor(box.height))), bubbles: true, cancelable: true};
  };
  const pointer = (type, extra) => new PointerEvent(type, Object.assign({pointerId: 1, isPrimary: true}, at(), extra));
  const settled = () => new Promise((resolve) => {
    const check = () => (Module.modlab.status().queued === 0 ? resolve() : setTimeout(check, 1));
    check();
  });
  let made = 0;
  while (made < count) {
    const kind = random(10);
    // The keyboard's target: the newest open dialog's canvas, else the page's.
    const dialogs = document.querySelectorAll('.modlab-dialog:not([hidden]) canvas');
    const target = dialogs.length > 0 ? dialogs[dialogs.length - 1] : canvas;
    if (kind < 4) {
      const [code, key] = keys[random(keys.length)];
      target.dispatchEvent(new KeyboardEvent('keydown', {code, key, bubbles: true, cancelable: true}));
      target.dispatchEvent(new KeyboardEvent('keyup', {code, key, bubbles: true, cancelable: true}));
      made += 2;
    } else if (kind < 5 && buttons.length > 0) {
      const button = buttons[random(buttons.length)];
      button.setPointerCapture = () => {};
      button.dispatchEvent(new PointerEvent('pointerdown', {pointerId: 1, button: 0, bubbles: true, cancelable: true}));
      button.dispatchEvent(new PointerEvent('pointerup', {pointerId: 1, button: 0, bubbles: true, cancelable: true}));
      delete button.setPointerCapture;
      made += 2;
    } else if (kind < 7) {
      canvas.dispatchEvent(pointer('pointermove', {}));
      made += 1;
    } else if (kind < 9) {
      const button = random(3);
      canvas.dispatchEvent(pointer('pointerdown', {button}));
      canvas.dispatchEvent(pointer('pointerup', {button}));
      made += 2;
    } else {
      canvas.dispatchEvent(new WheelEvent('wheel', Object.assign(at(), {deltaY: random(2) ? 100 : -100})));
      made += 1;
    }
    if (made % 50 < 2) await settled();
  }
  await settled();
  return made;
}

// The storm in `page` (an engines.js page) in parts small enough for any engine's script time-out,
// then every dialog it left open closed with ENTER.
async function storm(page, {seed, count}) {
  const part = 500;
  for (let made = 0; made < count; made += part) {
    await page.evaluate(stormInPage, {seed: seed + made, count: Math.min(part, count - made)});
  }
  while (await page.evaluate(() => Module.modlab.status().openDialogs) > 0) {
    await page.press('Enter');
    await page.waitFor(() => Module.modlab.status().queued === 0);
  }
}

module.exports = {storm, stormInPage};
