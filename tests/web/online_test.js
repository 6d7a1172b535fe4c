// A whole game played online from the page, as a player would: the page is
// served by a score server that lists a record only once its replay has
// reproduced it natively. In a fresh browser profile it logs in on the
// Online tab (a new name registers), plays path one with real keys to the
// floor, keeps the name "Player", sends the score with its replay and waits
// for the server to list it; after a reload the score is still on the title.
//   node online_test.js URL OUT_FOLDER
// Exits 1 with the reason on the first check that fails.
const { openBrowserPage } = require("./browser");
const path = require("path");

const [url, out] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
  return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The player's files, as the program sees them.
function playerFiles(page) {
  return page.evaluate(() => {
    const found = {};
    const walk = (folder) => {
      for (const name of Module.FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const full = folder + "/" + name;
        const status = Module.FS.stat(full);
        if (Module.FS.isDir(status.mode)) walk(full); else found[full] = status.size;
      }
    };
    walk("/heron/player");
    return found;
  });
}

// Near-white pixels in the first row of the title's score table (the right
// panel, a third of the way down), counted by the browser from the PNG.
function tableRowInk(page, png) {
  return page.evaluate(async (base64) => {
    const picture = new Image();
    picture.src = "data:image/png;base64," + base64;
    await picture.decode();
    const board = document.createElement("canvas");
    board.width = picture.width;
    board.height = picture.height;
    const drawing = board.getContext("2d");
    drawing.drawImage(picture, 0, 0);
    const left = Math.floor(picture.width * 0.68), top = Math.floor(picture.height * 0.375);
    const pixels = drawing.getImageData(left, top, picture.width - left, Math.floor(picture.height * 0.04)).data;
    let ink = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200) ++ink;
    return ink;
  }, png.toString("base64"));
}

async function waitForTitle(page) {
  await page.goto(url);
  await page.waitForFunction(() => (Module.heronFrames || 0) > 0, null, { timeout: 60000 });
  // The splash screens give way at a key; then the title slides in.
  await sleep(3000);
  await page.keyboard.press("Space");
  await sleep(4000);
}

(async () => {
  const { browser, page } = await openBrowserPage((error) => check(false, "no error on the page: " + error.message));
  const answered = [];
  page.on("response", (response) => answered.push(new URL(response.url()).pathname + " " + response.status()));
  const asked = (pattern) => answered.some((line) => pattern.test(line));

  // A key held for a few frames, as a finger would: the game reads some keys
  // as held, not as hit.
  const press = async (key) => { await page.keyboard.down(key); await sleep(250); await page.keyboard.up(key); await sleep(250); };
  // A click at a point of the game's 800x600 picture, wherever the page has
  // put the canvas and however large it is shown.
  const click = async (x, y) => {
    const box = await page.locator("#canvas").boundingBox();
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await page.mouse.move(box.x + (x * box.width) / size[0], box.y + (y * box.height) / size[1]);
    await page.mouse.down();
    await sleep(250);
    await page.mouse.up();
    await sleep(500);
  };
  const shot = (name) => page.locator("#canvas").screenshot({ path: path.join(out, name) });

  try {
    await waitForTitle(page);
    const emptyTableInk = await tableRowInk(page, await shot("online-title.png"));
    check(await page.evaluate(() => Module.arguments.includes("--score-server")),
          "the page found the score server at its own origin");

    // The Online tab: the name field, then the password, then Login.
    await press("2");
    await sleep(1000);
    const name = "page" + Math.floor(Math.random() * 100000);
    await click(600, 531);
    await page.keyboard.type(name, { delay: 100 });
    await press("Tab");
    await page.keyboard.type("secret42", { delay: 100 });
    await press("Enter");
    await click(598, 588);
    for (let i = 0; i < 40 && !asked(/login\.php 200$/); ++i) await sleep(500);
    await shot("online-login.png");
    if (!check(asked(/login\.php 200$/), "the login reached the server through fetch (" + name + ")")) throw new Error("no login");
    await sleep(2000);

    // Path one: Z starts, Z again dives; then steering while the bird falls,
    // until the game keeps its replay of the run (it does so as the bird lands).
    await press("z");
    await sleep(2000);
    await press("z");
    let landed = false;
    for (let step = 0; step < 600 && !landed; ++step) {
      await press(step % 2 ? "ArrowLeft" : "ArrowRight");
      if (step === 20) await shot("online-game.png");
      landed = Object.keys(await playerFiles(page)).some((file) => file.endsWith("/replay-last.rpl"));
    }
    if (!check(landed, "a whole game of path one played with real keys")) throw new Error("no end");
    await sleep(3000);
    await press("Enter");  // the name entry keeps "Player"
    await sleep(4000);
    // The local table names the best to send; the Online tab's refresh sends
    // it with its replay.
    await press("1");
    await sleep(2000);
    await press("2");
    await sleep(2000);
    await click(667, 86);
    let listed = "";
    for (let i = 0; i < 120 && !listed; ++i) {
      const reply = await page.request.get(new URL("zidedor/tables/290/0.txt", url).href);
      listed = (await reply.text()).split("\n").find((line) => /^[0-9]+\|Player\|/.test(line)) || "";
      if (!listed) await sleep(1000);
    }
    await shot("online-sent.png");
    check(asked(/replay\.php 20[02]$/), "the score went to the server with its replay");
    check(listed !== "", "the server reproduced the page's replay natively and lists it: " + listed.split("|").slice(0, 2).join("|"));

    // A reload: the score file was kept in IndexedDB and the title shows it.
    const scoreFile = (files) => Object.keys(files).find((file) => file.endsWith("/nuscores.dat"));
    const before = await playerFiles(page);
    check(scoreFile(before) !== undefined, "the score file is written after the game");
    await waitForTitle(page);
    const after = await playerFiles(page);
    check(scoreFile(after) !== undefined && after[scoreFile(after)] === before[scoreFile(before)],
          "the score file is still there after a reload");
    const keptTableInk = await tableRowInk(page, await shot("online-after-reload.png"));
    check(keptTableInk > emptyTableInk + 100,
          `the title's table shows the game after the reload (${emptyTableInk} bright pixels before, ${keptTableInk} after)`);
  } catch (error) {
    check(false, "the page plays online: " + error.message);
  }
  await browser.close();
  process.exit(failures.length ? 1 : 0);
})();
