// The page's start-up, run before the game's main(): the query string becomes the command line
// (stumpcut.html?autoplay&report&scene=Capture is `stumpcut --autoplay --report --scene Capture`), the
// data folder is loaded from the browser's IndexedDB.

// "?a&b=c" as ["--a", "--b", "c"]. Only option-shaped names are taken; the game checks the rest.
function stumpcutArguments(query) {
  var args = [];
  query.replace(/^\?/, '').split('&').forEach(function (pair) {
    if (!pair)
      return;
    var cut = pair.indexOf('=');
    var decode = function (text) { return decodeURIComponent(text.replace(/\+/g, ' ')); };
    var name, value;
    try {
      name = decode(cut < 0 ? pair : pair.slice(0, cut));
      value = cut < 0 ? null : decode(pair.slice(cut + 1));
    } catch (e) {
      console.warn('stumpcut: ignoring the malformed query parameter "' + pair + '"');
      return;
    }
    if (!/^[a-z][a-z0-9-]*$/.test(name)) {
      console.warn('stumpcut: ignoring the query parameter "' + name + '" (not an option name)');
      return;
    }
    args.push('--' + name);
    if (value !== null)
      args.push(value);
  });
  return args;
}

if (!Module['arguments'] && typeof location !== 'undefined')
  Module['arguments'] = stumpcutArguments(location.search);

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game's data folder (BROWSER_DATA_DIR in app/CommandLine.h), read back before main() runs.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('stumpcut-data');
  FS.syncfs(true, function (error) {
    if (error)
      err('stumpcut: the saved data could not be read from the browser (' + error + '); starting afresh');
    removeRunDependency('stumpcut-data');
  });
});
