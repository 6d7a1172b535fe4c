// Plays the browser build in headless Chromium, served by the score server's
// --web: the page loads, the title is drawn, real key presses reach the game,
// a screenshot and a GIF download, and what was saved is still there after
// a reload.
//   node page_test.js URL OUT_FOLDER
// Exits 1 with the reason on the first check that fails.
const { openBrowserPage } = require("./browser");
const fs = require("fs");
const path = require("path");

const [url, out] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
}

// The canvas as the page shows it, as PNG bytes. WebGL's own buffer is gone
// once shown, so the browser's screenshot of the element is what counts; a
// black or nearly black canvas packs into a few kilobytes, a drawn one does not.
async function canvasPng(page, file) {
  return page.locator("#canvas").screenshot({ path: file });
}

async function framesNow(page) { return page.evaluate(() => Module.heronFrames || 0); }

async function open(page) {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => (Module.heronFrames || 0) > 0, null, { timeout: 60000 });
  return Date.now() - started;
}

(async () => {
  const { browser, page } = await openBrowserPage((error) => check(false, "no error on the page: " + error.message));
  try {
    const firstFrameMs = await open(page);
    console.log(`first frame ${firstFrameMs} ms after opening the page`);
    // The splash screens give way to the title after a few seconds or a key.
    await page.waitForTimeout(3000);
    await page.keyboard.press("Space");
    await page.waitForTimeout(1500);
    check(await page.evaluate(() => document.getElementById("loading").style.display === "none"), "the loading bar is gone");
    check((await page.textContent("#sound")) === "", "the sound note goes at the first key");
    const title = await canvasPng(page, path.join(out, "title.png"));
    check(title.length > 20000, `the title screen is drawn (${title.length} bytes of PNG)`);

    // Frames keep coming at about the display's rate.
    const before = await framesNow(page);
    await page.waitForTimeout(2000);
    const perSecond = ((await framesNow(page)) - before) / 2;
    console.log(`${perSecond} frames a second on the title`);
    // A loaded machine shares its processors: this checks the loop runs, the
    // frame times are measured apart.
    check(perSecond >= 2, "the frame loop runs");

    // The page's Screenshot button stands in for F11, which the browser keeps.
    const download = page.waitForEvent("download", { timeout: 20000 });
    await page.click("button[data-key='122']");
    const shot = await download;
    const shotName = shot.suggestedFilename();
    await shot.saveAs(path.join(out, shotName));
    check(/\.png$/.test(shotName), "a screenshot downloads as a PNG (" + shotName + ")");
    const signature = fs.readFileSync(path.join(out, shotName)).subarray(1, 4).toString();
    check(signature === "PNG", "the download is a PNG file");

    // The Save GIF button is F9: the last seconds of play as a GIF download.
    const gifDownload = page.waitForEvent("download", { timeout: 30000 });
    await page.click("button[data-key='120']");
    const gif = await gifDownload;
    const gifName = gif.suggestedFilename();
    await gif.saveAs(path.join(out, gifName));
    const gifBytes = fs.readFileSync(path.join(out, gifName));
    check(/\.gif$/.test(gifName), "F9 downloads a GIF (" + gifName + ", " + gifBytes.length + " bytes)");
    check(/^GIF8[79]a$/.test(gifBytes.subarray(0, 6).toString("latin1")), "the download is a GIF file");

    // Saved files are kept in IndexedDB across a reload.
    const listPlayerFiles = () => page.evaluate(() => {
      const found = [];
      const walk = (folder) => {
        for (const name of Module.FS.readdir(folder)) {
          if (name === "." || name === "..") continue;
          const full = folder + "/" + name;
          if (Module.FS.isDir(Module.FS.stat(full).mode)) walk(full); else found.push(full);
        }
      };
      walk("/heron/player");
      return found;
    });
    const savedBefore = await listPlayerFiles();
    check(savedBefore.some((f) => f.endsWith(shotName)), "the screenshot is in the player's folder");
    await open(page);
    const savedAfter = await listPlayerFiles();
    check(savedAfter.some((f) => f.endsWith(shotName)), "the screenshot is still there after a reload");
    await page.waitForTimeout(3000);
    await page.keyboard.press("Space");
    await page.waitForTimeout(1000);
    await canvasPng(page, path.join(out, "after-reload.png"));
  } catch (error) {
    check(false, "the page plays: " + error.message);
  }
  await browser.close();
  process.exit(failures.length ? 1 : 0);
})();
