// Headless Chromium as every page script opens it: software WebGL, sound
// allowed without a gesture, a page of one size.
const { chromium } = require("playwright-core");

async function openBrowserPage(onPageError) {
  const browser = await chromium.launch({
    executablePath: process.env.HERON_CHROMIUM || "/usr/bin/chromium",
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
  const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true });
  const page = await context.newPage();
  if (onPageError) page.on("pageerror", onPageError);
  return { browser, page };
}

module.exports = { openBrowserPage };
