// The browser build played in headless Chromium, as a player on a phone would:
//
//   node tests/web/smoke.mjs --page build/web/page [--native build/release/src/hoopcraft]
//                            [--chromium chromium] [--screenshots DIR]
//
// It serves the page on a free loopback port, loads it at 540×960 with touch, waits for the
// first frame, checks the screenshot is a picture, taps TAP TO PLAY, hears the sound start
// with that first touch (as a phone's browser holds it back until then), throws each ball with a
// touch or mouse swipe along the game's own aim (the page's console: README), sees each throw
// counted, the ball's bounces vibrate the phone, the level's end saved and flushed to IndexedDB, the page hiding pause the game at
// once, and a reload start where the saves say; then it turns the game to the tap mode, which
// a reload keeps, and throws with a touch. Then a browser without WebGL 2 gets the page that
// says so. It prints the figures (download size, time to first frame against the native
// game's, frame times) and asserts none of them.
//
// Exit status 0 when every check passes, 1 when one fails, 77 (skipped) when there is no web
// build or no Chromium.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { startServer } from '../../scripts/web_server.mjs';
import { Browser } from './devtools.mjs';
import { decodePng, pictureContent } from './png.mjs';

const SKIPPED = 77;
const WIDTH = 540;
const HEIGHT = 960;
const PAGE_FILES = ['index.html', 'hoopcraft.js', 'hoopcraft.wasm', 'hoopcraft.data'];

function parseArgs(args) {
  const options = { chromium: 'chromium', native: null, page: null, screenshots: null };
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= args.length) {
      throw new Error(`unknown or incomplete option ${args[i]}`);
    }
    options[name] = args[++i];
  }
  if (!options.page) throw new Error('usage: node tests/web/smoke.mjs --page DIR [--native BIN]');
  return options;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Failure extends Error {}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

// Polls `probe` until it returns something truthy; throws after `ms` with `what`.
async function until(probe, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Failure(`${what} (waited ${ms / 1000} s)`);
    await sleep(50);
  }
}

const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const mb = (bytes) => `${(bytes / (1024 * 1024)).toFixed(2)} MB`;

// ---- The page ------------------------------------------------------------------------------

class GamePage {
  constructor(page, log) {
    this.page = page;
    this.log = log;
  }

  async command(request) {
    return this.page.evaluate(`hoopcraft.command(${JSON.stringify(JSON.stringify(request))})`);
  }

  async get(asset) {
    const answer = await this.command({ cmd: 'get', asset });
    check(answer.ok, `get ${asset}: ${answer.error}`);
    return answer.value;
  }

  async store(key) {
    const answer = await this.command({ cmd: 'store', key });
    check(answer.ok, `store ${key}: ${answer.error}`);
    return answer.value;
  }

  async status() {
    const answer = await this.command({ cmd: 'page' });
    check(answer.ok, `page: ${answer.error}`);
    return answer.page;
  }

  // Loads (or reloads) the page; the milliseconds from the start of its load to its first frame.
  async load(url) {
    // Marks the page that is there now, so that its first frame is not taken for the new one's.
    await this.page.evaluate('window.smokeOldPage = true');
    if (url) await this.page.send('Page.navigate', { url });
    else await this.page.send('Page.reload', {});
    return until(
      async () => {
        // While the page is replaced, a question may find no page to ask.
        const state = await this.page
          .evaluate(
            '({ first: !window.smokeOldPage && window.hoopcraft && hoopcraft.firstFrameAt, problem: !window.smokeOldPage && window.hoopcraft && hoopcraft.problem })',
            5000,
          )
          .catch(() => ({}));
        if (state.problem) throw new Failure(`the page says: ${state.problem}`);
        return state.first;
      },
      60000,
      'no first frame',
    );
  }

  async screenshot(file) {
    const shot = await this.page.send('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(shot.data, 'base64');
    if (file) writeFileSync(file, bytes);
    return decodePng(bytes);
  }

  // A viewport point of the game (0…1, y up) in the page's CSS pixels.
  async toPage([x, y]) {
    const box = await this.page.evaluate(
      '(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }; })()',
    );
    return { x: box.left + x * box.width, y: box.top + (1 - y) * box.height };
  }

  async press(device, point) {
    if (device === 'touch') {
      await this.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...point, id: 1 }] });
    } else {
      // A mouse comes to where it presses (SDL takes a press where the last move left it).
      await this.page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point, button: 'none', buttons: 0 });
      await this.page.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...point, button: 'left', buttons: 1, clickCount: 1 });
    }
  }

  async move(device, point) {
    if (device === 'touch') {
      await this.page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...point, id: 1 }] });
    } else {
      await this.page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point, button: 'left', buttons: 1 });
    }
  }

  async release(device, point) {
    if (device === 'touch') {
      await this.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await this.page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...point, button: 'left', buttons: 0, clickCount: 1 });
    }
  }

  async tap(device, viewport) {
    const point = await this.toPage(viewport);
    await this.press(device, point);
    await sleep(50);
    await this.release(device, point);
  }

  // The swipe `aim` advises, played in real time: moves about a frame apart, a rest at the end
  // (the bar reads the strength a frame behind the finger), then the release.
  async swipe(device, aim) {
    const from = await this.toPage(aim.from);
    const to = await this.toPage(aim.to);
    await this.press(device, from);
    const started = Date.now();
    for (;;) {
      await sleep(16);
      const fraction = Math.min(1, (Date.now() - started) / (aim.s * 1000));
      await this.move(device, { x: from.x + (to.x - from.x) * fraction, y: from.y + (to.y - from.y) * fraction });
      if (fraction >= 1) break;
    }
    await sleep(70);
    await this.release(device, to);
  }

  // The splash takes every touch until it has faded out.
  async splashGone() {
    await until(async () => {
      const splash = await this.command({ cmd: 'object', path: 'Splash' });
      return splash.ok && !(splash.exists && splash.active);
    }, 20000, 'the splash never went');
  }

  async locate(objectPath) {
    const answer = await this.command({ cmd: 'locate', path: objectPath });
    check(answer.ok, `locate ${objectPath}: ${answer.error}`);
    return answer;
  }
}

// ---- The services' far end ---------------------------------------------------------------

// The remote configuration and the analytics upload, on loopback, open to the page's origin as
// a deployed game's servers would have to be (CORS). The configuration asks for an advert after
// every game, which the built-in threshold of 2 does not.
const REMOTE_THRESHOLD = 1;

async function startServices() {
  const uploaded = [];
  const server = createServer((request, response) => {
    const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type' };
    if (request.method === 'OPTIONS') {
      response.writeHead(204, { ...cors, 'Access-Control-Allow-Methods': 'GET, POST' }).end();
    } else if (request.method === 'GET' && request.url.startsWith('/config')) {
      response.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
      response.end(JSON.stringify({ SHOW_AD_PER_X_GAME: REMOTE_THRESHOLD }));
    } else if (request.method === 'POST' && request.url === '/analytics') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        for (const line of body.split('\n').filter(Boolean)) uploaded.push(JSON.parse(line));
        response.writeHead(204, cors).end();
      });
    } else {
      response.writeHead(404, cors).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  return { server, uploaded, flags: ['--remote-config', `${base}/config`, '--analytics-url', `${base}/analytics`] };
}

// ---- Figures -------------------------------------------------------------------------------

function downloadSize(folder) {
  let raw = 0;
  let packed = 0;
  const parts = [];
  for (const name of PAGE_FILES) {
    const bytes = readFileSync(path.join(folder, name));
    const gzipped = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gzipped;
    parts.push(`${name} ${kb(gzipped)}`);
  }
  return `download ${mb(packed)} gzip-compressed (${parts.join(', ')}), ${mb(raw)} as built`;
}

// Milliseconds from the start of the native game (windowed, offscreen driver) to its first frame
// drawn and its exit: `--frames 1`.
function nativeFirstFrame(binary) {
  const data = mkdtempSync(path.join(tmpdir(), 'hoopcraft-native-'));
  try {
    const started = process.hrtime.bigint();
    const run = spawnSync(binary, ['--frames', '1', '--data-dir', data, '--window-size', `${WIDTH}x${HEIGHT}`], {
      // A sanitizer build's leak check cannot match what the GL driver leaves at exit.
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0' },
      encoding: 'utf8',
      timeout: 60000,
    });
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    if (run.status !== 0) return `native game failed (${run.status}): ${(run.stderr || '').trim().split('\n').pop()}`;
    return `${ms.toFixed(0)} ms from its start to its first frame and exit`;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

function frameFigure(before, after) {
  const frames = after.frames - before.frames;
  const intervals = after.intervals - before.intervals;
  if (frames <= 0 || intervals <= 0) return 'no frames measured';
  const work = (after.workMs - before.workMs) / frames;
  const apart = (after.intervalMs - before.intervalMs) / intervals;
  return (
    `frames at ${after.screen[0]}x${after.screen[1]}: ${apart.toFixed(1)} ms apart (${(1000 / apart).toFixed(0)} per second), ` +
    `${work.toFixed(1)} ms of the game's work each, worst ${after.worstWorkMs.toFixed(0)} ms since the start, over ${frames} frames`
  );
}

// ---- The checks ----------------------------------------------------------------------------

async function play(url, options, figures, services) {
  const browser = await Browser.launch({ executable: options.chromium, width: WIDTH, height: HEIGHT });
  const log = [];
  const tab = await browser.page();
  try {
    tab.on('Runtime.consoleAPICalled', (event) =>
      log.push(`console.${event.type}: ${event.args.map((arg) => arg.value ?? arg.description).join(' ')}`),
    );
    tab.on('Runtime.exceptionThrown', (event) =>
      log.push(`exception: ${event.exceptionDetails.exception?.description || event.exceptionDetails.text}`),
    );
    await tab.send('Runtime.enable');
    await tab.send('Page.enable');
    await tab.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true });
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    // The page's deployer's flags (index.html), as a test gives them.
    await tab.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.hoopcraftArguments = ${JSON.stringify(services.flags)};
        // What the game asks of the phone's vibration motor.
        window.smokeVibrations = [];
        navigator.vibrate = (pattern) => (window.smokeVibrations.push(pattern), true);`,
    });
    const game = new GamePage(tab, log);
    const shot = (name) => (options.screenshots ? path.join(options.screenshots, name) : null);

    const firstFrame = await game.load(url);
    console.log(`ok: the page loads and draws its first frame ${firstFrame.toFixed(0)} ms after it began to load`);
    check(
      log.some((line) => /sound on SDL's emscripten audio driver/.test(line)),
      "the game's sound did not open on the browser's Web Audio (no \"sound on SDL's emscripten audio driver\" line)",
    );

    // The first frame is the splash: a logo on a plain ground, not the page's own ground.
    const first = pictureContent(await game.screenshot(shot('first-frame.png')));
    const pageGround = [0x10, 0x15, 0x1c];
    check(
      first.otherThanCommonest > 0.01 && first.colours > 16 &&
        first.commonestColour.some((value, i) => Math.abs(value - pageGround[i]) > 8),
      `the first screenshot is blank or the page's own: ${(first.otherThanCommonest * 100).toFixed(1)}% of it differs from its commonest colour rgb(${first.commonestColour}), ${first.colours} colours`,
    );
    console.log(`ok: the first screenshot is the game's (${first.colours} colours)`);

    const config = await until(async () => {
      const answer = await game.command({ cmd: 'config' });
      return answer.ok && answer.origin !== null && answer;
    }, 15000, 'the remote configuration never answered');
    check(
      config.origin === 'remote' && config.threshold === REMOTE_THRESHOLD,
      `the remote configuration came through fetch as "${config.origin}", threshold ${config.threshold}`,
    );
    console.log(`ok: the remote configuration came through the browser's fetch (an advert every ${config.threshold} game)`);

    const startLevel = await game.get('currentZoneLevel');
    // After the splash.
    const prompt = await until(async () => {
      const found = await game.command({ cmd: 'locate', path: 'UI/MainMenu/TapToPlay' });
      return found.ok && found.active && found;
    }, 20000, 'TAP TO PLAY never showed');
    await sleep(500);  // the menu fades in
    const menu = pictureContent(await game.screenshot(shot('menu.png')));
    check(
      menu.otherThanCommonest > 0.2 && menu.colours > 50,
      `the main menu's screenshot is next to blank: ${(menu.otherThanCommonest * 100).toFixed(1)}% of it differs from its commonest colour, ${menu.colours} colours`,
    );
    console.log(`ok: the court and the main menu show (${menu.colours} colours)`);
    const silentBefore = (await game.status()).sound;
    check(silentBefore && silentBefore.driver === 'emscripten', `the game's sound is not on Web Audio: ${JSON.stringify(silentBefore)}`);
    check(silentBefore.mixedFrames === 0, `the sound played before the first touch, which a phone's browser would not allow (${silentBefore.mixedFrames} frames mixed)`);
    await game.tap('touch', prompt.center);
    await until(async () => (await game.get('gameState')) === 'GameStarted', 5000, 'a touch on TAP TO PLAY did not start the level');
    console.log('ok: a touch on TAP TO PLAY starts the level');
    // The browser starts a page's audio on its first touch; from then on the mixer feeds it.
    const heard = await until(async () => {
      const sound = (await game.status()).sound;
      const context = await tab.evaluate('Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
      return context === 'running' && sound.mixedFrames > silentBefore.mixedFrames + 4096 && sound;
    }, 5000, 'the sound did not play after the first touch');
    console.log(`ok: the sound is silent until the first touch and plays from then on (${heard.mixedFrames} frames mixed)`);

    const before = await game.status();
    const judged = async () => (await game.get('scoredShootCount')) + (await game.get('missedShootCount'));
    const judgedBefore = await judged();
    let throws = 0;
    for (;;) {
      const state = await game.get('gameState');
      if (state === 'GameComplete' || state === 'GameOver') break;
      check(throws < 15, `the level has not ended after ${throws} throws`);
      const aim = await until(async () => {
        const answer = await game.command({ cmd: 'aim' });
        return answer.ok && answer;
      }, 10000, 'no ball came to throw');
      // Touch and mouse in turn: both are the finger.
      const device = throws % 2 === 0 ? 'touch' : 'mouse';
      await game.swipe(device, aim);
      ++throws;
      await until(async () => (await game.get('allShootCount')) >= throws, 8000, `the ${device} swipe of throw ${throws} threw nothing`);
      if (throws === 1) await game.screenshot(shot('throw.png'));
      await until(async () => (await judged()) - judgedBefore >= throws, 10000, `throw ${throws} got no result`);
      console.log(`ok: throw ${throws} (${device} swipe for strength ${aim.strength[1]}) counted`);
    }
    figures.push(frameFigure(before, await game.status()));
    // The ball's bounces buzz the phone, each as long as the bounce is hard.
    const buzzes = await tab.evaluate('window.smokeVibrations');
    check(
      buzzes.length > 0 && buzzes.every((ms) => Number.isInteger(ms) && ms >= 8 && ms <= 40),
      `the ball's bounces did not vibrate the phone for 8 to 40 ms each: ${JSON.stringify(buzzes)}`,
    );
    console.log(`ok: the ball's bounces vibrate the phone (${buzzes.length} buzzes of ${Math.min(...buzzes)} to ${Math.max(...buzzes)} ms)`);
    const state = await game.get('gameState');
    const won = state === 'GameComplete';
    const scored = await game.get('scoredShootCountInCurrentLevel');
    console.log(`ok: the level ended (${won ? 'won' : 'lost'}, ${scored} baskets in ${throws} throws)`);

    // The level's end is saved at once, and flushed to IndexedDB a moment later.
    const savedThrows = await until(async () => {
      const value = await game.store('AllTimeArcadeShootCount');
      return value === throws ? value : null;
    }, 5000, `the store does not hold the level's ${throws} throws`);
    const savedLevel = await game.store('CurrentZoneLevel');
    if (won) check(savedLevel === startLevel + 1, `a won level saved CurrentZoneLevel ${savedLevel}, not ${startLevel + 1}`);
    await until(async () => {
      const storage = (await game.status()).storage;
      check(storage.failed === 0, `${storage.failed} writes to IndexedDB failed`);
      return !storage.writing && storage.written === storage.flushes && storage.flushes > 0;
    }, 5000, 'the saves were not flushed to IndexedDB');
    console.log(`ok: the level's end is saved (${savedThrows} throws, level ${savedLevel} next) and flushed to IndexedDB`);
    await until(
      () => services.uploaded.some((event) => event.event === 'progression' && event.status === 'complete'),
      15000,
      "the level's analytics event never reached the upload address",
    );
    console.log(`ok: the analytics events went up through fetch (${services.uploaded.length} so far)`);
    await game.screenshot(shot('level-end.png'));

    // Back to a level in play, then the page hides: the game pauses before another frame runs.
    const next = await until(async () => {
      const button = await game.locate(won ? 'UI/GameCompleteMenu/NextLevel' : 'UI/GameOverMenu/Retry');
      return button.active && button;
    }, 5000, 'the level-end panel did not show its button');
    await game.tap('touch', next.center);
    await until(async () => (await game.get('gameState')) === 'Init', 5000, 'the level-end button did not lead on');
    // Every few games the house advert shows; its close button comes after a countdown.
    const advert = await game.command({ cmd: 'object', path: 'HouseAdvert' });
    check(advert.ok && advert.exists && advert.active, 'no advert showed after the game, though the configuration asks for one after every game');
    {
      await game.screenshot(shot('advert.png'));
      const close = await until(async () => {
        const button = await game.command({ cmd: 'locate', path: 'HouseAdvert/Close' });
        return button.ok && button.active && button;
      }, 10000, 'the advert never offered its close button');
      await game.tap('touch', close.center);
      await until(async () => !(await game.command({ cmd: 'object', path: 'HouseAdvert' })).active, 5000, 'the advert did not close');
      console.log('ok: the advert between games shows and closes with a touch');
    }
    const again = await game.locate('UI/MainMenu/TapToPlay');
    await until(async () => (await game.locate('UI/MainMenu/TapToPlay')).active, 5000, 'TAP TO PLAY did not come back');
    await game.tap('mouse', again.center);
    await until(async () => (await game.get('gameState')) === 'GameStarted', 5000, 'a click on TAP TO PLAY did not start the level');
    // Within one turn of the page's event loop: no frame can run between the hiding and the
    // look at the game.
    const hiding = await tab.evaluate(`(() => {
      const frames = () => hoopcraft.command({ cmd: 'page' }).page.frames;
      const before = frames();
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return { before, after: frames(), state: hoopcraft.command({ cmd: 'get', asset: 'gameState' }).value };
    })()`);
    check(hiding.state === 'Paused', `the page hid and the game is "${hiding.state}", not "Paused"`);
    check(hiding.after === hiding.before, 'a frame ran while the page hid');
    await tab.evaluate(`(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    await sleep(500);
    check((await game.get('gameState')) === 'Paused', 'the game did not stay paused when the page came back');
    console.log(`ok: the page hiding paused the game at once, before frame ${hiding.before + 1}, and it stays paused on return`);
    await game.screenshot(shot('paused.png'));

    // A reload starts where the saves say.
    const reloaded = await game.load(null);
    figures.push(`reload: first frame ${reloaded.toFixed(0)} ms after it began to load`);
    await until(async () => {
      const found = await game.command({ cmd: 'locate', path: 'UI/MainMenu/TapToPlay' });
      return found.ok && found.active;
    }, 20000, 'the reloaded game never showed TAP TO PLAY');
    check((await game.store('AllTimeArcadeShootCount')) === savedThrows, 'the reloaded game lost the saved throws');
    check((await game.get('currentZoneLevel')) === savedLevel, `the reloaded game is not at level ${savedLevel}`);
    console.log(`ok: a reload keeps the progress (level ${savedLevel}, ${savedThrows} throws)`);
    await game.screenshot(shot('reloaded.png'));

    await playByTaps(game, shot);
    return firstFrame;
  } catch (error) {
    if (options.screenshots) {
      await tab.send('Page.captureScreenshot', { format: 'png' }).then(
        (shot) => writeFileSync(path.join(options.screenshots, 'failure.png'), Buffer.from(shot.data, 'base64')),
        () => {},
      );
    }
    const recorded = await tab
      .evaluate('hoopcraft.command({ cmd: "events", since: 0 }).events')
      .catch(() => []);
    console.log('the game recorded, last:');
    for (const event of (recorded || []).filter((each) => each.kind !== 'sound' && each.kind !== 'haptic').slice(-20)) {
      console.log(`  ${JSON.stringify(event)}`);
    }
    console.log('the page said:');
    for (const line of log.slice(-40)) console.log(`  ${line}`);
    throw error;
  } finally {
    await browser.close();
  }
}

// The switch under the pause button turns the game to the tap mode, which the browser keeps
// for the next visit; there the first touch on the court throws.
async function playByTaps(game, shot) {
  await game.splashGone();
  const toggle = await until(async () => {
    const found = await game.command({ cmd: 'locate', path: 'UI/MainMenu/PlayMode/Switch' });
    return found.ok && found.active && found;
  }, 5000, 'the SWIPE | TAP switch does not show on the main menu');
  await game.tap('touch', toggle.center);
  await until(async () => (await game.get('playMode')) === 'tap', 5000, 'a touch on the SWIPE | TAP switch did not turn to the tap mode');
  await until(async () => {
    const answer = await game.command({ cmd: 'pref', key: 'PlayMode' });
    const storage = (await game.status()).storage;
    return answer.ok && answer.value === 1 && !storage.writing && storage.written === storage.flushes;
  }, 5000, 'the tap mode was not saved and flushed to IndexedDB');
  await game.load(null);
  check((await game.get('playMode')) === 'tap', 'the reloaded game forgot the tap mode');
  await game.splashGone();
  console.log('ok: a touch on the switch turns the game to the tap mode, which a reload keeps');

  const thrown = await game.get('allShootCount');
  const aim = await until(async () => {
    const answer = await game.command({ cmd: 'aim' });
    return answer.ok && answer;
  }, 20000, 'no ball came to throw in the tap mode');
  check(aim.mode === 'tap', `the tap mode's aim answers the ${aim.mode} mode`);
  // The sweep reaches the line that many 1/60 s of the game's time from now.
  await sleep((aim.frames * 1000) / 60);
  await game.tap('touch', [0.5, 0.45]);
  await until(async () => (await game.get('allShootCount')) > thrown, 5000, 'a touch on the court in the tap mode threw nothing');
  await game.screenshot(shot('tap-throw.png'));
  console.log(`ok: in the tap mode a touch on the court throws (${aim.frames} frames from the line when asked)`);
}

async function withoutWebGl2(url, options) {
  const browser = await Browser.launch({ executable: options.chromium, width: WIDTH, height: HEIGHT, extraFlags: ['--disable-webgl2'] });
  try {
    const tab = await browser.page();
    await tab.send('Page.enable');
    await tab.send('Page.navigate', { url });
    const text = await until(async () => {
      const said = await tab.evaluate('window.hoopcraft && hoopcraft.problem && document.getElementById("message").innerText');
      return said;
    }, 20000, 'a browser without WebGL 2 got no page saying so');
    check(/needs WebGL 2/.test(text), `a browser without WebGL 2 was told: ${text}`);
    console.log('ok: a browser without WebGL 2 gets a page that says the game needs it');
  } finally {
    await browser.close();
  }
}

// The file of the folders (of the repository) that changed last, for a page built before it.
function newestSource(folders) {
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  let newest = null;
  for (const folder of folders) {
    const top = path.join(root, folder);
    if (!existsSync(top)) continue;
    for (const entry of readdirSync(top, { recursive: true, withFileTypes: true })) {
      if (!entry.isFile()) continue;
      const file = path.join(entry.parentPath ?? entry.path, entry.name);
      const { mtimeMs } = statSync(file);
      if (!newest || mtimeMs > newest.mtimeMs) newest = { file: path.relative(root, file), mtimeMs };
    }
  }
  return newest;
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const missing = PAGE_FILES.filter((name) => !existsSync(path.join(options.page, name)));
  if (missing.length > 0) {
    console.log(`skipped: no web build in ${options.page} (${missing.join(', ')} missing): run scripts/web.sh`);
    return SKIPPED;
  }
  const found = spawnSync('sh', ['-c', `command -v ${options.chromium}`]);
  if (found.status !== 0) {
    console.log(`skipped: no ${options.chromium}: run scripts/setup.sh --web`);
    return SKIPPED;
  }
  for (const [built, sources] of [['hoopcraft.wasm', ['src', 'content']], ['index.html', ['web']]]) {
    const changed = newestSource(sources);
    if (changed && statSync(path.join(options.page, built)).mtimeMs < changed.mtimeMs) {
      console.log(`note: the page was built before ${changed.file} last changed: scripts/web.sh --build-only builds it again`);
    }
  }
  if (options.screenshots) mkdirSync(options.screenshots, { recursive: true });
  const server = await startServer(options.page, { port: 0 });
  const services = await startServices();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const figures = [downloadSize(options.page)];
  try {
    const firstFrame = await play(url, options, figures, services);
    figures.splice(1, 0, `first frame in headless Chromium: ${firstFrame.toFixed(0)} ms after the page began to load`);
    if (options.native) figures.splice(2, 0, `native game (${options.native}): ${nativeFirstFrame(options.native)}`);
    await withoutWebGl2(url, options);
  } finally {
    server.close();
    services.server.close();
  }
  for (const figure of figures) console.log(`figure: ${figure}`);
  console.log('web smoke test: every check passed');
  return 0;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
  },
);
