// The web build in headless Chromium, as a phone would show it (412 x 915, touch) and turned
// (915 x 412). For each size: the main menu is a real picture with the title above two centred
// buttons; a finger on the Start button found in that picture opens the level list, and the
// game's sound runs; a scripted
// session starts level 0, builds a launcher and sees the mana drop. Once: a volume set in the
// pause menu is still set after a reload (the saved settings live in IndexedDB); the page's safe
// area keeps the menu clear of a notch; two fingers spread on a level's map zoom in; in a
// desktop browser F1 shows the debug panel and the mouse works; after Quit the page offers to play
// again. No page may
// log an error. Prints one line per check and a closing "N passed, N failed".
//   node web-test.cjs URL MODULES_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { decode } = require('./Png.cjs');

const [url, modules, outDir] = process.argv.slice(2);
const { chromium } = require(path.join(modules, 'playwright-core'));

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, name);
    if (dir && fs.existsSync(file)) return file;
  }
  throw new Error(name + ' is not on PATH');
}

let passed = 0, failed = 0;
function report(ok, name, detail) {
  if (ok) ++passed; else ++failed;
  console.log((ok ? 'ok - ' : 'not ok - ') + name + (detail ? ' (' + detail + ')' : ''));
}

// The menu's white lettering: bands of rows with near-white pixels in the middle half across
// (the map's arrows are grey, its bullets too few to count). The first band is the title; a
// button's label stands on the button's dark blue, which is checked beside the label.
function isWhite(img, x, y) {
  const i = (y * img.width + x) * 3;
  return img.rgb[i] >= 225 && img.rgb[i + 1] >= 225 && img.rgb[i + 2] >= 225;
}
function isButtonBlue(img, x, y) {
  const i = (y * img.width + x) * 3;
  const r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
  return b >= r + 20 && b >= g + 10 && b < 140;
}
function whiteBands(img) {
  const bands = [];
  for (let y = 0; y < img.height; ++y) {
    let count = 0, sumX = 0, left = img.width, right = 0;
    for (let x = Math.floor(img.width / 4); x < img.width * 3 / 4; ++x)
      if (isWhite(img, x, y)) { ++count; sumX += x; left = Math.min(left, x); right = Math.max(right, x); }
    if (count < 6) continue;
    const last = bands[bands.length - 1];
    if (last && y - last.bottom <= 3) {
      last.bottom = y; last.sumX += sumX; last.count += count;
      last.left = Math.min(last.left, left); last.right = Math.max(last.right, right);
    } else {
      bands.push({ top: y, bottom: y, sumX, count, left, right });
    }
  }
  return bands.filter(b => b.bottom - b.top >= img.height / 100).map(b => ({
    top: b.top, bottom: b.bottom, left: b.left, right: b.right, x: b.sumX / b.count, y: (b.top + b.bottom) / 2,
  }));
}

function analyse(img) {
  const colours = new Set();
  for (let i = 0; i < img.rgb.length; i += 3) colours.add((img.rgb[i] << 16) | (img.rgb[i + 1] << 8) | img.rgb[i + 2]);
  const bands = whiteBands(img);
  const title = bands[0];
  // A label on a button: dark blue on both sides of it, a little way out.
  const margin = Math.round(img.width / 50);
  const buttons = bands.slice(1).filter(b => {
    const y = Math.round(b.y);
    return b.left - margin >= 0 && b.right + margin < img.width &&
           isButtonBlue(img, b.left - margin, y) && isButtonBlue(img, b.right + margin, y);
  });
  return { colours: colours.size, title, buttons };
}

async function newPage(browser, size, errors, pageStyle) {
  const context = await browser.newContext({
    viewport: { width: size.width, height: size.height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  // Records the states of the page's audio contexts (SDL makes one for the game's sound).
  await context.addInitScript(() => {
    const Original = window.AudioContext;
    window.refractAudioStates = [];
    window.AudioContext = function (options) {
      const audio = new Original(options);
      window.refractAudioStates.push(audio.state);
      audio.addEventListener('statechange', () => window.refractAudioStates.push(audio.state));
      return audio;
    };
    window.AudioContext.prototype = Original.prototype;
  });
  // A style of the test's own, put in before the game starts (a notch's safe area, for one).
  if (pageStyle)
    await context.addInitScript(css => document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.appendChild(style);
    }), pageStyle);
  const page = await context.newPage();
  page.on('console', m => { if (m.type() === 'error') errors.push(size.name + ': ' + m.text()); });
  page.on('pageerror', e => errors.push(size.name + ': ' + e.message));
  return { context, page };
}

async function open(page, query) {
  await page.goto(url + 'game/index.html' + (query || ''));
  await page.waitForFunction(() => window.refractFirstFrameMs !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.refractFirstFrameMs);
}

async function ended(page, seconds) {
  await page.waitForFunction(() => window.refractExitCode !== undefined, null, { timeout: seconds * 1000 });
  return page.evaluate(() => window.refractExitCode);
}

async function checkSize(browser, size, errors) {
  const { context, page } = await newPage(browser, size, errors);
  try {
    // The menu, with a script that waits for a finger on Start.
    const firstFrame = await open(page, '?script=wait-for-start.txt');
    console.log('# ' + size.name + ': first frame ' + Math.round(firstFrame) + ' ms after the page was asked for');
    await page.waitForTimeout(1500);
    const shotPath = path.join(outDir, 'menu-' + size.name + '.png');
    const img = decode(await page.screenshot({ path: shotPath }));
    const a = analyse(img);
    report(a.colours >= 1000, size.name + ': the main menu is a picture', a.colours + ' colours, ' + shotPath);
    const t = a.title;
    report(t !== undefined && t.y < img.height / 2 && Math.abs(t.x - img.width / 2) < img.width * 0.05 &&
           t.right - t.left > img.width / 5, size.name + ': the title stands centred in the upper half',
           t ? 'rows ' + t.top + '-' + t.bottom + ', columns ' + t.left + '-' + t.right + ' of ' + img.width + 'x' + img.height : 'none');
    if (a.buttons.length > 0) size.startY = a.buttons[0].y;
    const centred = a.buttons.length === 2 && a.buttons.every(b => Math.abs(b.x - img.width / 2) < img.width * 0.05);
    report(centred && t !== undefined && a.buttons[0].top > t.bottom, size.name + ': two centred buttons below the title',
           a.buttons.map(b => 'label rows ' + b.top + '-' + b.bottom).join(', '));
    const audioBefore = await page.evaluate(() => window.refractAudioStates.join(' '));
    if (a.buttons.length > 0) {
      const start = a.buttons[0];
      // Screenshot pixels are device pixels; the finger works in CSS pixels.
      await page.touchscreen.tap(start.x / 2, start.y / 2);
    }
    report(await ended(page, 30) === 0, size.name + ': a finger on Start opens the level list');
    const audioAfter = await page.evaluate(() => window.refractAudioStates.join(' '));
    // A phone's browser holds the sound back until the first touch, which SDL's audio waits
    // for; a headless browser lets it run from the start, so only the running sound is checked.
    report(/running/.test(audioAfter), size.name + ': the game\'s sound runs',
           'audio states before the touch: ' + (audioBefore || 'none') + '; after: ' + audioAfter);

    // A scripted session: level 0, a launcher, the mana drops.
    await open(page, '?script=build-launcher.txt&seed=7');
    report(await ended(page, 60) === 0, size.name + ': a scripted session builds a launcher and spends mana');
  } finally {
    await context.close();
  }
}

// The page's safe area (what CSS env(safe-area-inset-*) gives under a notch, here set by a style
// since a headless browser has no notch) keeps the menu's buttons clear of the bottom 250 CSS
// pixels: they stand higher than on the full screen.
async function checkSafeArea(browser, errors, fullScreenY) {
  const { context, page } = await newPage(browser, { name: 'phone', width: 412, height: 915 }, errors,
                                          '#safe-area { padding: 0 0 250px 0 !important; }');
  try {
    await open(page);
    await page.waitForTimeout(1500);
    const shot = decode(await page.screenshot({ path: path.join(outDir, 'menu-phone-safe-area.png') }));
    const buttons = analyse(shot).buttons;
    report(buttons.length === 2 && fullScreenY - buttons[0].y > 250, 'phone: the menu keeps clear of the page\'s safe area',
           'Start at row ' + (buttons.length ? Math.round(buttons[0].y) : '?') + ', on the full screen at row ' + Math.round(fullScreenY));
  } finally {
    await context.close();
  }
}

// A desktop browser: no touch, a mouse, one device pixel per CSS pixel. F1 shows the debug panel
// (Dear ImGui's dark grey window in the top-left corner), and a click on Start opens the level
// list.
async function checkDesktopBrowser(browser, errors) {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  page.on('console', m => { if (m.type() === 'error') errors.push('desktop: ' + m.text()); });
  page.on('pageerror', e => errors.push('desktop: ' + e.message));
  try {
    await open(page, '?script=wait-for-start.txt');
    const grey = img => {
      let count = 0, all = 0;
      for (let y = 0; y < img.height * 0.3; ++y)
        for (let x = 0; x < img.width * 0.15; ++x, ++all) {
          const i = (y * img.width + x) * 3, r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
          if (Math.abs(r - g) <= 3 && Math.abs(g - b) <= 3 && r < 40) ++count;
        }
      return count / all;
    };
    await page.waitForTimeout(1000);
    const before = grey(decode(await page.screenshot()));
    // Given a few frames to show (a loaded machine draws slowly). A headless browser now and then
    // drops a key pressed before the page ever had a click, so up to three presses are allowed.
    let after = 0, presses = 0;
    while (after <= 0.3 && presses < 3) {
      await page.keyboard.press('F1');
      ++presses;
      for (let i = 0; i < 20 && after <= 0.3; ++i) {
        await page.waitForTimeout(250);
        after = grey(decode(await page.screenshot({ path: path.join(outDir, 'debug-panel.png') })));
      }
    }
    report(before < 0.05 && after > 0.3, 'desktop: F1 shows the debug panel',
           Math.round(100 * before) + '% of the corner dark grey before, ' + Math.round(100 * after) + '% after ' +
           presses + ' press' + (presses > 1 ? 'es' : ''));
    const buttons = analyse(decode(await page.screenshot())).buttons;
    if (buttons.length > 0) await page.mouse.click(buttons[0].x, buttons[0].y);
    report(await ended(page, 30) === 0, 'desktop: a mouse click on Start opens the level list');
  } finally {
    await context.close();
  }
}

// Two fingers spread apart on the map zoom in: the map then covers more of the screen, so less
// of the dark background around it shows (moving enemies change that little). The background's
// colour is taken from the margin between the HUD and the map, above the map's top wall.
function backgroundShare(img, colour) {
  let count = 0;
  for (let i = 0; i < img.rgb.length; i += 3)
    if (Math.abs(img.rgb[i] - colour[0]) <= 2 && Math.abs(img.rgb[i + 1] - colour[1]) <= 2 &&
        Math.abs(img.rgb[i + 2] - colour[2]) <= 2) ++count;
  return count / (img.rgb.length / 3);
}

async function checkPinch(browser, errors) {
  const size = { name: 'phone', width: 412, height: 915 };
  const { context, page } = await newPage(browser, size, errors);
  try {
    await open(page, '?script=pinch-in-level.txt');
    await page.waitForTimeout(4000); // the level is in and its loading form gone
    const first = decode(await page.screenshot({ path: path.join(outDir, 'unpinched-phone.png') }));
    const at = (Math.floor(first.height / 8) * first.width + Math.floor(first.width / 2)) * 3;
    const colour = [first.rgb[at], first.rgb[at + 1], first.rgb[at + 2]];
    const before = backgroundShare(first, colour);
    const cdp = await context.newCDPSession(page);
    const cx = size.width / 2, cy = size.height / 2;
    const fingers = spread => [{ x: cx - spread, y: cy, id: 0 }, { x: cx + spread, y: cy, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
    for (let step = 1; step <= 12; ++step) {
      await page.waitForTimeout(30);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(30 + step * 12) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(800);
    const after = backgroundShare(decode(await page.screenshot({ path: path.join(outDir, 'pinched-phone.png') })), colour);
    report(before > 0.1 && after < before * 0.7, 'phone: two fingers spread on the map zoom in',
           'background ' + Math.round(100 * before) + '% of the screen before, ' + Math.round(100 * after) + '% after');
    report(await ended(page, 30) === 0, 'phone: the pinched session plays out');
  } finally {
    await context.close();
  }
}

async function checkSettingsKept(browser, errors) {
  const { context, page } = await newPage(browser, { name: 'phone', width: 412, height: 915 }, errors);
  try {
    await open(page, '?script=set-volume.txt');
    const setCode = await ended(page, 60);
    await page.waitForFunction(() => Module.persistentSaved > 0 && !Module.persistentBusy(), null, { timeout: 10000 });
    await open(page, '?script=expect-volume.txt');
    report(setCode === 0 && await ended(page, 30) === 0, 'phone: a volume set in the pause menu outlives a reload');
  } finally {
    await context.close();
  }
}

// A page cannot close itself: a finger on Quit ends the game, and the page then offers to play
// again rather than standing frozen on the last frame; that button starts the game anew.
async function checkQuit(browser, errors) {
  const { context, page } = await newPage(browser, { name: 'phone', width: 412, height: 915 }, errors);
  try {
    await open(page);
    await page.waitForTimeout(1500);
    const buttons = analyse(decode(await page.screenshot())).buttons;
    if (buttons.length === 2) await page.touchscreen.tap(buttons[1].x / 2, buttons[1].y / 2);
    const code = await ended(page, 30);
    const again = page.locator('#again');
    const offered = await again.isVisible();
    report(buttons.length === 2 && code === 0 && offered, 'phone: after Quit the page offers to play again',
           'exit code ' + code + ', button ' + (offered ? 'shown' : 'not shown'));
    if (offered) {
      await again.tap();
      await page.waitForFunction(() => window.refractFirstFrameMs !== undefined && window.refractExitCode === undefined, null,
                                 { timeout: 60000 });
    }
    report(offered && await page.evaluate(() => window.refractExitCode === undefined && !!window.refractFirstFrameMs),
           'phone: play again starts the game anew');
  } finally {
    await context.close();
  }
}

(async () => {
  const args = ['--use-angle=swiftshader', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Playwright starts the browser with a fresh profile of its own each time.
  const browser = await chromium.launch({ executablePath: findOnPath('chromium'), headless: true, args });
  const errors = [];
  try {
    try { await checkDesktopBrowser(browser, errors); } catch (e) { report(false, 'desktop: ' + e.message); }
    const sizes = [{ name: 'phone', width: 412, height: 915 }, { name: 'landscape', width: 915, height: 412 }];
    for (const size of sizes) {
      try { await checkSize(browser, size, errors); } catch (e) { report(false, size.name + ': ' + e.message); }
    }
    try { await checkSafeArea(browser, errors, sizes[0].startY || 0); } catch (e) { report(false, 'safe area: ' + e.message); }
    try { await checkPinch(browser, errors); } catch (e) { report(false, 'pinch: ' + e.message); }
    try { await checkSettingsKept(browser, errors); } catch (e) { report(false, 'settings: ' + e.message); }
    try { await checkQuit(browser, errors); } catch (e) { report(false, 'quit: ' + e.message); }
  } finally {
    await browser.close();
  }
  report(errors.length === 0, 'no page logged an error', errors.join(' | '));
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
})();
