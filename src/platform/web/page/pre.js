// Runs before the program: the player's folder from IndexedDB, the program's
// own folder, and the page's side of saving, downloads and sizing.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdirTree("/heron/games");
  FS.mkdirTree("/heron/player");
  FS.chdir("/heron/games");
  try {
    FS.mount(IDBFS, {}, "/heron/player");
  } catch (e) {
    Module["heronSay"]("Your scores and settings cannot be kept in this browser (" + e + "); the game still plays.");
    return;
  }
  Module["addRunDependency"]("heron-player-folder");
  FS.syncfs(true, function (error) {
    if (error) Module["heronSay"]("Your saved scores and settings could not be read (" + error + "); the game starts afresh.");
    Module["removeRunDependency"]("heron-player-folder");
  });
});

// Writes the player's folder through to IndexedDB; 1 when it was kept.
Module["heronSyncFiles"] = function () {
  return new Promise(function (resolve) {
    try {
      FS.syncfs(false, function (error) {
        if (error) {
          Module["heronSay"]("This browser refused to keep your files (" + (error.message || error) +
                             "): what you save lasts until the page closes.");
        }
        resolve(error ? 0 : 1);
      });
    } catch (e) {
      Module["heronSay"]("This browser refused to keep your files (" + e + ").");
      resolve(0);
    }
  });
};

Module["heronDownload"] = function (name, bytes) {
  const type = name.endsWith(".gif") ? "image/gif" : name.endsWith(".png") ? "image/png" : "application/octet-stream";
  const url = URL.createObjectURL(new Blob([bytes], { type: type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
};

Module["heronEnded"] = function () {
  Module["heronSay"]("The game has ended. Reload the page to play again.");
};
