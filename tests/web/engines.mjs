// The three browser engines behind one small interface, so that the same
// flows run in each: Debian's Chromium through Playwright, Firefox ESR
// through Puppeteer over WebDriver BiDi (Firefox speaks it itself, no
// geckodriver), and WebKitGTK's MiniBrowser through selenium-webdriver and
// Debian's WebKitWebDriver on an Xvfb of its own. None downloads a browser
// or a driver, and every port and display is chosen by the system.
//
// A tab offers: goto(url), evaluate(fn, arg), press(key), down(key),
// up(key), type(text), alt(key), click(x, y, button), move(x, y),
// tap(x, y), shot() (what the viewport shows, a PNG in device pixels),
// errors() (what reached the console as an error), setRatio(dpr) (the
// device-pixel ratio changed alone, where the driver can: null in
// WebKitGTK), inFrame(fn, arg) (evaluate in the page's first frame),
// reopen() (this window closed and another opened in the same browser,
// with the same storage: the tab to go on with) and close().
// Coordinates are CSS pixels of the viewport; keys are named as in
// KeyboardEvent.key ('Enter', 'F10', 'ArrowUp', ' ', 'x'). newTab takes
// { touch, viewport: { width, height } }.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const Engines = ['chromium', 'firefox', 'webkit'];
export function launchEngine(name) {
  return { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit }[name]();
}
export const Viewport = { width: 1280, height: 1000 };
// A click in any engine's tab at the middle of the element with this id.
export async function clickOn(tab, id) {
  const [x, y] = await tab.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }, id);
  await tab.click(x, y);
}
export const MiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Playwright ------------------------------------------------------------
const playwrightKeys = { ' ': 'Space' };

export function playwrightTab(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const key = (k) => playwrightKeys[k] || k;
  return {
    engine: 'chromium',
    page,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: (k) => page.keyboard.press(key(k)),
    down: (k) => page.keyboard.down(key(k)),
    up: (k) => page.keyboard.up(key(k)),
    type: (text) => page.keyboard.type(text),
    alt: (k) => page.keyboard.press(`Alt+${key(k)}`),
    click: (x, y, button = 'left') => page.mouse.click(x, y, { button }),
    move: (x, y) => page.mouse.move(x, y),
    tap: (x, y) => page.touchscreen.tap(x, y),
    touches: 'touch',
    shot: () => page.screenshot(),
    errors: async () => [...errors],
    inFrame: (fn, arg) => page.mainFrame().childFrames()[0].evaluate(fn, arg),
    close: () => page.close(),
  };
}

export async function launchChromium() {
  const { chromium } = await import('@playwright/test');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  return {
    engine: 'chromium',
    browser,
    // With touch, the page is on an emulated touch screen.
    async newTab({ touch = false, viewport = Viewport } = {}) {
      const context = await browser.newContext({ viewport, hasTouch: touch });
      const wrap = async (page) => {
        const tab = playwrightTab(page);
        const cdp = await context.newCDPSession(page);
        // Playwright's screenshot knows nothing of a ratio changed behind its
        // back: the protocol's own then, in the page's device pixels.
        let ratioChanged = false;
        const setRatio = (dpr) => {
          ratioChanged = true;
          return cdp.send('Emulation.setDeviceMetricsOverride', { ...viewport, deviceScaleFactor: dpr, mobile: false });
        };
        const shot = async () => ratioChanged
          ? Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64')
          : tab.shot();
        const reopen = async () => {
          const next = await context.newPage();
          await page.close();
          return wrap(next);
        };
        return { ...tab, setRatio, shot, reopen, close: () => context.close() };
      };
      return wrap(await context.newPage());
    },
    close: () => browser.close(),
  };
}

// Firefox through Puppeteer's WebDriver BiDi -------------------------------
export async function launchFirefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: Viewport,
  });
  return {
    engine: 'firefox',
    browser,
    pid: browser.process()?.pid,
    async newTab({ viewport = Viewport } = {}) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      return this.wrap(page, viewport);
    },
    wrap(page, viewport) {
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      return {
        engine: 'firefox',
        page,
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (k) => page.keyboard.press(k),
        down: (k) => page.keyboard.down(k),
        up: (k) => page.keyboard.up(k),
        type: (text) => page.keyboard.type(text),
        async alt(k) {
          await page.keyboard.down('Alt');
          await page.keyboard.press(k);
          await page.keyboard.up('Alt');
        },
        click: (x, y, button = 'left') => page.mouse.click(x, y, { button }),
        move: (x, y) => page.mouse.move(x, y),
        tap: (x, y) => page.touchscreen.tap(x, y),
        touches: 'touch',
        shot: () => page.screenshot(),
        errors: async () => [...errors],
        setRatio: (dpr) => page.setViewport({ ...viewport, deviceScaleFactor: dpr }),
        inFrame: (fn, arg) => page.mainFrame().childFrames()[0].evaluate(fn, arg),
        reopen: async () => {
          const next = await browser.newPage();
          await next.setViewport(viewport);
          await page.close();
          return this.wrap(next, viewport);
        },
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// WebKitGTK through WebKitWebDriver ---------------------------------------

// An X server of its own on a display the system picks, started as the
// window tests start theirs (tests/lib/xvfb.bash, which says the display
// once the server answers and keeps it while our end of its input is open).
const xvfbHelper = fileURLToPath(new URL('../lib/xvfb.bash', import.meta.url));
export async function startXvfb() {
  const x = spawn('bash', [xvfbHelper, '1400x1100'], { stdio: ['pipe', 'pipe', 'pipe'] });
  let errors = '';
  x.stderr.on('data', (d) => { errors += d; });
  const display = await new Promise((done, fail) => {
    let text = '';
    x.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) done(text.trim());
    });
    x.on('exit', (code) => fail(new Error(`Xvfb ended (${code}): ${errors.trim()}`)));
  });
  return { display, pid: x.pid, stop: () => x.kill() };
}

// The TCP port a process listens on, read from /proc: WebKitWebDriver is
// started on port 0 and the system picks it.
function listeningPort(pid) {
  const sockets = new Set();
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    try {
      const m = /^socket:\[(\d+)\]$/.exec(readlinkSync(`/proc/${pid}/fd/${fd}`));
      if (m) sockets.add(m[1]);
    } catch {}
  }
  for (const line of readFileSync(`/proc/${pid}/net/tcp`, 'utf8').split('\n').slice(1)) {
    const f = line.trim().split(/\s+/);
    if (f.length > 9 && f[3] === '0A' && sockets.has(f[9])) return parseInt(f[1].split(':')[1], 16);
  }
  return 0;
}

const webdriverKeys = {
  Enter: '\ue007', Escape: '\ue00c', Backspace: '\ue003', ' ': '\ue00d', Alt: '\ue00a', Shift: '\ue008',
  ArrowLeft: '\ue012', ArrowUp: '\ue013', ArrowRight: '\ue014', ArrowDown: '\ue015',
  F10: '\ue03a', F11: '\ue03b', Tab: '\ue004', Home: '\ue011', End: '\ue010',
};

export async function launchWebKit() {
  const { Builder, Capabilities, Origin, Button } = await import('selenium-webdriver');
  const xvfb = await startXvfb();
  const driverProcess = spawn('WebKitWebDriver', ['--port=0'], {
    // Xvfb has no GPU, and there WebKitGTK's DMA-BUF renderer costs some
    // 60 ms of processor a frame (12% of a core for the caret's blink
    // alone): its shared-memory renderer is the one for such a display.
    env: { ...process.env, DISPLAY: xvfb.display, GDK_BACKEND: 'x11', WEBKIT_DISABLE_DMABUF_RENDERER: '1' },
    stdio: ['ignore', 'ignore', 'ignore'],
  });
  let port = 0;
  for (let i = 0; i < 200 && !port; ++i) {
    await sleep(25);
    try { port = listeningPort(driverProcess.pid); } catch {}
  }
  if (!port) throw new Error('WebKitWebDriver did not listen');
  const server = `http://127.0.0.1:${port}`;
  const capabilities = new Capabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] },
  });
  const sessions = new Set();
  return {
    engine: 'webkit',
    pid: driverProcess.pid,
    display: xvfb.display,
    // A browser of its own for each tab: the engine's pointer state does
    // not carry from one test to the next.
    async newTab({ viewport } = {}) {
      const driver = await new Builder().usingServer(server).withCapabilities(capabilities).build();
      sessions.add(driver);
      await driver.manage().window().setRect({ x: 0, y: 0, ...(viewport || Viewport) });
      const run = (fn, arg) => driver.executeScript(`return (${fn}).apply(null, arguments)`, arg);
      // A viewport asked for is the page's own, below the browser's bar.
      if (viewport) {
        const bar = await run(() => outerHeight - innerHeight);
        await driver.manage().window().setRect({ x: 0, y: 0, width: viewport.width, height: viewport.height + bar });
      }
      const keys = (k) => webdriverKeys[k] || k;
      const pointer = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT });
      const buttons = { left: Button.LEFT, right: Button.RIGHT };
      // The driver reads no console: errors and uncaught exceptions are kept
      // by the page from the load on (and again after a reload).
      const errors = [];
      const watch = () => run(() => {
        if (window.kvErrors) return;
        window.kvErrors = [];
        const error = console.error.bind(console);
        console.error = (...a) => { window.kvErrors.push(a.join(' ')); error(...a); };
        window.addEventListener('error', (e) => window.kvErrors.push(String(e.message)));
        window.addEventListener('unhandledrejection', (e) => window.kvErrors.push(String(e.reason)));
      });
      return {
        engine: 'webkit',
        driver,
        async goto(url) {
          await driver.get(url);
          await watch();
        },
        evaluate: run,
        press: (k) => driver.actions().keyDown(keys(k)).keyUp(keys(k)).perform(),
        down: (k) => driver.actions().keyDown(keys(k)).perform(),
        up: (k) => driver.actions().keyUp(keys(k)).perform(),
        type: (text) => driver.actions().sendKeys(text).perform(),
        alt: (k) => driver.actions().keyDown(webdriverKeys.Alt).sendKeys(keys(k)).keyUp(webdriverKeys.Alt).perform(),
        click: (x, y, button = 'left') =>
          driver.actions().move(pointer(x, y)).press(buttons[button]).release(buttons[button]).perform(),
        move: (x, y) => driver.actions().move(pointer(x, y)).perform(),
        // WebKitGTK's driver turns touch actions into mouse events: a tap is
        // a left click there.
        async tap(x, y) {
          const { Pointer } = await import('selenium-webdriver/lib/input.js');
          const finger = new Pointer('finger', Pointer.Type.TOUCH);
          const a = driver.actions({ async: true });
          await a.insert(finger, finger.move(pointer(x, y)), finger.press(), finger.release()).perform();
        },
        touches: 'mouse',
        setRatio: null,
        // The driver's screenshot does not answer here: the viewport as the
        // X server shows it.
        async shot() {
          const [x, y, w, h] = await run(() => [screenX, screenY + outerHeight - innerHeight, innerWidth, innerHeight]);
          return execFileSync('import', ['-display', xvfb.display, '-window', 'root', '-crop', `${w}x${h}+${x}+${y}`,
                                         '+repage', 'png:-']);
        },
        async inFrame(fn, arg) {
          await driver.switchTo().frame(0);
          try {
            return await run(fn, arg);
          } finally {
            await driver.switchTo().defaultContent();
          }
        },
        async reopen() {
          const old = await driver.getWindowHandle();
          await driver.switchTo().newWindow('window');
          const next = await driver.getWindowHandle();
          await driver.switchTo().window(old);
          await driver.close();
          await driver.switchTo().window(next);
          await driver.manage().window().setRect({ x: 0, y: 0, ...(viewport || Viewport) });
          return this;
        },
        async errors() {
          const got = await run(() => {
            const e = window.kvErrors;
            if (e) window.kvErrors = [];
            return e || null;
          });
          if (got) errors.push(...got);
          else await watch();
          return [...errors];
        },
        async close() {
          sessions.delete(driver);
          await driver.quit().catch(() => {});
        },
      };
    },
    async close() {
      for (const d of sessions) await d.quit().catch(() => {});
      driverProcess.kill();
      xvfb.stop();
    },
  };
}
