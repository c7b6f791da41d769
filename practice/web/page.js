// Runs the practice game (practice.js and practice.wasm, made by em++ from practice/web/main.cpp)
// in the page: the canvas shows the game one canvas pixel per screen pixel, the mouse and the keys
// go to it, and its counters are posted to /counters, where `nimbo practice serve` keeps them for
// tests. The URL's query names a screen (?screen=puzzle, as `nimbo practice shot` names them) or a
// seed (?seed=3) for a game played from the start.
'use strict';

var Module = {
  onRuntimeInitialized: function () { startGame(); },
};

function startGame() {
  var canvas = document.getElementById('game');
  var context = canvas.getContext('2d', { alpha: false });
  var query = new URLSearchParams(window.location.search);
  var screen = query.get('screen') || '';
  var seed = parseInt(query.get('seed') || '1', 10) >>> 0;
  var call = function (name, ret, types, args) { return Module.ccall(name, ret, types, args); };
  if (!call('nimbo_open', 'number', ['string', 'number'], [screen, seed])) {
    document.title = 'unknown screen ' + screen;
    postCounters('error=unknown screen ' + screen + '\n');
    return;
  }

  // The display's own scaling, seen at load: the canvas is sized in CSS pixels so that it is not
  // scaled by it. A later change of devicePixelRatio is the browser's zoom, which scales the page
  // as it would the live game's.
  var baseRatio = window.devicePixelRatio || 1;
  canvas.style.width = (canvas.width / baseRatio) + 'px';
  canvas.style.height = (canvas.height / baseRatio) + 'px';
  var image = context.createImageData(canvas.width, canvas.height);

  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  window.addEventListener('mousemove', function (e) {
    var p = canvasPoint(e);
    call('nimbo_mouse_move', null, ['number', 'number'], p);
  });
  // The pointer leaving the page lights no button any more.
  document.documentElement.addEventListener('mouseleave', function () {
    call('nimbo_mouse_move', null, ['number', 'number'], [-1, -1]);
  });
  // Only the primary button clicks; the release counts wherever it happens, as on Windows.
  canvas.addEventListener('mousedown', function (e) {
    if (e.button !== 0) return;
    canvas.focus();
    var p = canvasPoint(e);
    call('nimbo_primary_button', null, ['number', 'number', 'number'], [1, p[0], p[1]]);
    e.preventDefault();
  });
  window.addEventListener('mouseup', function (e) {
    if (e.button !== 0) return;
    var p = canvasPoint(e);
    call('nimbo_primary_button', null, ['number', 'number', 'number'], [0, p[0], p[1]]);
    update();
  });
  window.addEventListener('keydown', function (e) {
    // Ctrl, Alt and Meta combinations are the browser's (Ctrl+0, Ctrl+plus).
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key === 'Backspace' || /^[a-zA-Z]$/.test(e.key)) e.preventDefault();
    call('nimbo_key', null, ['string'], [e.key]);
    update();
  });

  function update() {
    var ratio = window.devicePixelRatio || 1;
    call('nimbo_zoom', null, ['number'], [Math.round(ratio / baseRatio * 100)]);
    call('nimbo_tick', null, ['number'], [Math.floor(performance.now()) >>> 0]);
    var frame = call('nimbo_frame', 'number', [], []);
    if (frame) {
      image.data.set(Module.HEAPU8.subarray(frame, frame + image.data.length));
      context.putImageData(image, 0, 0);
    }
    // The screen it was opened at comes first, so a test knows which page it reads; then the
    // page area's size in screen pixels, which a program that fits the window changes.
    var viewport = Math.round(window.innerWidth * ratio) + 'x' + Math.round(window.innerHeight * ratio);
    postCounters('opened=' + (screen || 'play') + '\nviewport=' + viewport + '\n' +
                 Module.UTF8ToString(call('nimbo_counters', 'number', [], [])));
  }
  update();
  canvas.focus();
  setInterval(update, 20);
}

// One post at a time, so the server never gets an older text after a newer one.
var posted = '';
var pending = null;
var posting = false;
function postCounters(text) {
  if (text === posted || text === pending) return;
  pending = text;
  if (posting) return;
  posting = true;
  var body = pending;
  pending = null;
  fetch('/counters', { method: 'POST', body: body, cache: 'no-store' })
    // A page served without /counters (a plain file server) simply keeps its counters.
    .then(function () { posted = body; }, function () { posted = body; })
    .then(function () {
      posting = false;
      if (pending !== null) {
        var next = pending;
        pending = null;
        postCounters(next);
      }
    });
}
