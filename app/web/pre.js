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

// The game's data folder (BROWSER_DATA_DIR in app/CommandLine.h) lives in memory and is kept in the
// browser's IndexedDB: read back before main() runs, stored again after every save (the game calls
// Module.stumpcutStoreData). IndexedDB writes are asynchronous and do not finish once the page is
// closing, so a save made then (the game saves as it quits) is also kept in localStorage, which writes
// at once, and folded into the folder at the next start.
var STUMPCUT_DATA = '/data';
var STUMPCUT_PENDING = 'stumpcut-data-pending';
var stumpcutClosing = false;
window.addEventListener('beforeunload', function () { stumpcutClosing = true; });
window.addEventListener('pagehide', function () { stumpcutClosing = true; });

function stumpcutDataFiles(folder, files) {
  FS.readdir(folder).forEach(function (name) {
    if (name === '.' || name === '..')
      return;
    var path = folder + '/' + name;
    var mode = FS.stat(path).mode;
    if (FS.isDir(mode))
      stumpcutDataFiles(path, files);
    else if (FS.isFile(mode))
      files.push(path);
  });
  return files;
}

function stumpcutKeepPending() {
  var kept = {};
  stumpcutDataFiles(STUMPCUT_DATA, []).forEach(function (path) {
    var bytes = FS.readFile(path);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    kept[path] = btoa(text);
  });
  try {
    localStorage.setItem(STUMPCUT_PENDING, JSON.stringify(kept));
  } catch (e) {
    err('stumpcut: the last save could not be kept while the page closed (' + e + ')');
  }
}

// Writes a copy kept while the page closed into the folder; true when there was one.
function stumpcutFoldPending() {
  var text = null;
  try {
    text = localStorage.getItem(STUMPCUT_PENDING);
  } catch (e) {
    return false;
  }
  if (!text)
    return false;
  try {
    var kept = JSON.parse(text);
    Object.keys(kept).forEach(function (path) {
      if (path.indexOf(STUMPCUT_DATA + '/') !== 0 || path.indexOf('/../') >= 0)
        return; // only files of the data folder
      var parts = path.split('/');
      for (var i = 2; i < parts.length; ++i) {
        var folder = parts.slice(0, i).join('/');
        if (!FS.analyzePath(folder).exists)
          FS.mkdir(folder);
      }
      var bytes = atob(kept[path]);
      var data = new Uint8Array(bytes.length);
      for (var j = 0; j < bytes.length; ++j)
        data[j] = bytes.charCodeAt(j);
      FS.writeFile(path, data);
    });
  } catch (e) {
    err('stumpcut: the save kept while the page last closed is unreadable (' + e + '); it is dropped');
  }
  localStorage.removeItem(STUMPCUT_PENDING);
  return true;
}

var stumpcutStoring = false;
var stumpcutStoreAgain = false;
Module['stumpcutStoreData'] = function store(done) {
  if (stumpcutClosing)
    stumpcutKeepPending();
  if (stumpcutStoring) {
    stumpcutStoreAgain = true;
    return;
  }
  stumpcutStoring = true;
  FS.syncfs(false, function (error) {
    stumpcutStoring = false;
    if (error)
      err('stumpcut: the saved data could not be stored in the browser (' + error + ')');
    if (stumpcutStoreAgain) {
      stumpcutStoreAgain = false;
      store(done);
    } else if (done) {
      done();
    }
  });
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(STUMPCUT_DATA);
  FS.mount(IDBFS, {}, STUMPCUT_DATA);
  addRunDependency('stumpcut-data');
  FS.syncfs(true, function (error) {
    if (error)
      err('stumpcut: the saved data could not be read from the browser (' + error + '); starting afresh');
    var ready = function () { removeRunDependency('stumpcut-data'); };
    if (stumpcutFoldPending())
      Module['stumpcutStoreData'](ready);
    else
      ready();
  });
});
