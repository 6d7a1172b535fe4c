// Frame times of the page in headless Chromium, scene by scene, as a player
// gets there with real keys: the title left alone, path one diving with the
// bird steered, and the pause menu over it. The page's own figures: frames a
// second, and each frame's own time in the program (the time given to the
// browser left out), with the GIF ring's read-backs of the frame apart.
// A bench: it reports, it asserts nothing about speed.
//   node bench_page.js URL [SECONDS_PER_SCENE]
// The last line is the figures as JSON, for scripts/bench-web.
const { openBrowserPage } = require("./browser");

const [url, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0;
}

// One scene: the frames and their times while `keepGoing` runs for the scene's seconds.
async function measure(page, name, keepGoing) {
  await page.evaluate(() => {
    Module.heronFrameMs = [];
    Module.heronReadMs = [];
    Module.heronBenchFrames = Module.heronFrames;
    Module.heronBenchStart = performance.now();
  });
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) await keepGoing();
  const got = await page.evaluate(() => {
    const result = {
      frames: Module.heronFrames - Module.heronBenchFrames,
      wallMs: performance.now() - Module.heronBenchStart,
      own: Module.heronFrameMs.slice(),
      reads: Module.heronReadMs.slice(),
    };
    Module.heronFrameMs = Module.heronReadMs = null;
    return result;
  });
  const own = got.own.sort((a, b) => a - b);
  const reads = got.reads.sort((a, b) => a - b);
  const sum = (list) => list.reduce((total, ms) => total + ms, 0);
  const figures = {
    scene: name,
    fps: (got.frames * 1000) / got.wallMs,
    median_ms: quantile(own, 0.5),
    p90_ms: quantile(own, 0.9),
    mean_ms: own.length ? sum(own) / own.length : 0,
    reads: reads.length,
    read_median_ms: quantile(reads, 0.5),
    read_share: sum(own) > 0 ? sum(reads) / sum(own) : 0,
  };
  console.log(
    `${name.padEnd(6)} ${figures.fps.toFixed(1).padStart(5)} frames/s  own time median ${figures.median_ms.toFixed(2)} ms, ` +
      `p90 ${figures.p90_ms.toFixed(2)} ms; ${figures.reads} read-backs, median ${figures.read_median_ms.toFixed(2)} ms, ` +
      `${(100 * figures.read_share).toFixed(0)}% of the own time`,
  );
  return figures;
}

(async () => {
  const { browser, page } = await openBrowserPage();
  const all = [];
  try {
    await page.goto(url);
    await page.waitForFunction(() => (Module.heronFrames || 0) > 0, null, { timeout: 60000 });
    // The splash screens give way at a key; then the title slides in.
    await sleep(3000);
    await page.keyboard.press("Space");
    await sleep(3000);
    // The engine test at start-up picks 60 presented frames a second, or 30
    // (every other frame shown) when the drawing cannot hold its sprites.
    const log = await page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile("/heron/player/one-heron-wren/Debug.txt")); } catch (e) { return ""; }
    });
    const sprites = /Main sprites : (\d+)/.exec(log);
    console.log(`engine test: ${sprites ? sprites[1] : "?"} sprites at 60 frames a second, ` +
      (log.includes("at 30fps") ? "so frames are shown 30 a second (every other one)" : "so every frame is shown"));
    all.push(await measure(page, "title", () => sleep(250)));
    // Path one: Z starts, Z again dives; the bird is steered left and right.
    const press = async (key) => { await page.keyboard.down(key); await sleep(250); await page.keyboard.up(key); await sleep(250); };
    await press("z");
    await sleep(2000);
    await press("z");
    await sleep(1000);
    let step = 0;
    all.push(await measure(page, "game", () => press(++step % 2 ? "ArrowLeft" : "ArrowRight")));
    await press("Escape");
    await sleep(1000);
    all.push(await measure(page, "pause", () => sleep(250)));
  } catch (error) {
    console.log("bench_page: " + error.message);
    await browser.close();
    process.exit(1);
  }
  await browser.close();
  console.log(JSON.stringify(all));
})();
