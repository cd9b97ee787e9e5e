// What the teacher hands over to the game page: a set or a class list in the address's fragment
// (#set=…, #class=…: browsers never send the fragment to a server), or a file dropped on the page
// (a set, a class list, a pupil's progress file). The game reads each whole (its own C++ checks)
// and says what it opened or why not; what it cannot read changes nothing. "Save my progress"
// downloads the current pupil's progress file. Loaded by index.html before the program.
(function () {
  'use strict';

  var MAX_FILE_BYTES = 4 * 1024 * 1024;  // as the game's progress-file reader allows
  var noticeTimer = 0;

  function notice(text, ok) {
    var box = document.getElementById('handed-over');
    box.textContent = text;
    box.className = ok ? 'ok' : 'refused';
    box.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { box.style.display = 'none'; }, ok ? 6000 : 10000);
  }

  function answer(pointer) {
    try {
      return JSON.parse(Module.UTF8ToString(pointer));
    } catch (e) {
      return {handled: true, ok: false, message: 'Shard Mine could not read this.'};
    }
  }

  function running() {
    return window.Module && Module.calledRun;
  }

  // At start: the link's set or class list, opened once (a reload or bookmark does not open it
  // again).
  function openFragment() {
    if (!location.hash || location.hash === '#') {
      return;
    }
    var result = JSON.parse(Module.ccall('shardmine_open_fragment', 'string', ['string'],
                                         [location.hash]));
    if (result.handled) {
      notice(result.message, result.ok);
      history.replaceState(null, '', location.pathname + location.search);
    }
  }

  function openFile(file) {
    if (!running()) {
      notice('Shard Mine is still starting; please try again in a moment.', false);
      return;
    }
    if (file.size > MAX_FILE_BYTES) {
      notice('This file is far too large for Shard Mine.', false);
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var pointer = Module._malloc(Math.max(bytes.length, 1));
      var result;
      try {
        Module.HEAPU8.set(bytes, pointer);
        result = answer(Module._shardmine_open_file(pointer, bytes.length));
      } finally {
        Module._free(pointer);
      }
      notice(result.message, result.ok);
    }, function () {
      notice('This file could not be read.', false);
    });
  }

  // The browser's file chooser ("Load progress", "Open set"); asked inside the tap.
  function chooseFile() {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      if (input.files && input.files[0]) {
        openFile(input.files[0]);
      }
      input.remove();
    });
    document.body.appendChild(input);
    input.click();
  }

  function saveProgress() {
    if (!running()) {
      return false;
    }
    var file = JSON.parse(Module.ccall('shardmine_progress_file', 'string', [], []));
    if (!file) {
      notice('Choose your name first, then save your progress.', false);
      return false;
    }
    var url = URL.createObjectURL(new Blob([file.text], {type: 'application/json'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    notice('Your progress is saved as "' + file.name + '". Keep the file, or give it to your ' +
           'teacher; "Load progress" on any device takes it back.', true);
    return true;
  }

  // A link followed while the game is open changes only the fragment.
  window.addEventListener('hashchange', function () {
    if (running()) {
      openFragment();
    }
  });
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    var files = e.dataTransfer && e.dataTransfer.files;
    if (files && files.length) {
      openFile(files[0]);
    }
  });

  window.ShardMinePage = {
    openFragment: openFragment,
    openFile: openFile,
    chooseFile: chooseFile,
    saveProgress: saveProgress,
  };
})();
