// The browser half of the web host (WebHost.cpp): the hidden text field, fetch, Web Audio,
// the page's storage, links, languages and the query string. Linked with --js-library.
// Results go back into the program through its exported webhost_* functions.

mergeInto(LibraryManager.library, {
  $WH: {
    input: null,
    composing: false,
    audio: null,
    buffers: {},
    decoding: {},  // name: true while the browser decodes it
    waiting: {},   // channel: a looping sound asked for while it was being decoded
    channels: {},
    wakePending: false,
    sleepTimer: 0,
    ahead: {},  // address: the promise of a data file fetched ahead
    PREFETCH_AT_ONCE: 6,

    newString: function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    },
    // Hands a string to a program function that takes (const char*), freeing it after.
    callWithString: function (fn, text) {
      var ptr = WH.newString(text);
      try {
        fn(ptr);
      } finally {
        _free(ptr);
      }
    },
    // Plays a decoded sound on a channel from startMs, looping back there `loops` more times.
    start: function (buffer, channel, startMs, loops) {
      var offset = Math.max(0, startMs / 1000);
      if (offset >= buffer.duration) {
        return;  // starts after its end: nothing to hear
      }
      var source = WH.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(WH.output());
      if (loops > 0) {
        source.loop = true;
        source.loopStart = offset;
        source.loopEnd = buffer.duration;
      }
      source.onended = function () {
        if (WH.channels[channel] === source) {
          delete WH.channels[channel];
        }
      };
      WH.channels[channel] = source;
      var length = (buffer.duration - offset) * (1 + Math.max(0, loops));
      source.start(0, offset, loops > 0 ? length : undefined);
    },
    tick: function () {
      Module['_webhost_tick']();
    },
    // Every sound goes through one gain, so that a voice reading aloud can duck the music.
    gain: null,
    output: function () {
      if (!WH.gain) {
        WH.gain = WH.audio.createGain();
        WH.gain.connect(WH.audio.destination);
      }
      return WH.gain;
    },
    duck: function (on) {
      if (WH.audio) {
        WH.output().gain.value = on ? 0.25 : 1;
      }
    },
    // False (and this tab stops writing) when the stored value of key is no longer the one
    // this tab last read or wrote.
    unchangedSinceSeen: function (key) {
      if (WH.recordsLock === 'changed' || WH.recordsLock === 'elsewhere') {
        return false;
      }
      if (Object.prototype.hasOwnProperty.call(WH.seen, key) &&
          window.localStorage.getItem(key) !== WH.seen[key]) {
        WH.setRecordsLock('changed');
        return false;
      }
      return true;
    },

    // Who owns the page's records: 'held' (this tab, for its whole life), 'elsewhere' (another
    // tab of the same browser profile had them first: this one reads but never writes),
    // 'changed' (another tab wrote them behind this one's back: from then on this one writes
    // nothing) or 'unsupported' (no way to tell: writes go ahead, still compared first).
    recordsLock: 'unsupported',
    RECORDS_LOCK_NAME: 'shardmine/records',
    // The value of each record key as this tab last read or wrote it (null: absent).
    seen: {},
    // Asks for the records' lock before the program starts, so that its first read already
    // knows whether it may write. The lock is released only when the tab closes or navigates;
    // a tab that found it taken stays read-only for its sitting even after the owner closes,
    // because what it holds in memory may be older than what the owner wrote.
    takeRecordsLock: function () {
      var locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
      if (!locks || typeof locks.request !== 'function') {
        WH.askOtherTabs();  // a plain-http page: no Web Locks there
        return;
      }
      addRunDependency('webhost-records-lock');
      var settled = false;
      var settle = function (state) {
        if (!settled) {
          settled = true;
          WH.setRecordsLock(state);
          removeRunDependency('webhost-records-lock');
        }
      };
      try {
        locks.request(WH.RECORDS_LOCK_NAME, {mode: 'exclusive', ifAvailable: true},
                      function (lock) {
          if (!lock) {
            settle('elsewhere');
            return undefined;
          }
          settle('held');
          return new Promise(function () {});  // held until the page goes away
        }).catch(function () { settle('unsupported'); });
      } catch (e) {
        settle('unsupported');  // e.g. a page in a sandboxed frame
      }
    },
    setRecordsLock: function (state) {
      WH.recordsLock = state;
      if ((state === 'elsewhere' || state === 'changed') && Module['cannotSave']) {
        Module['cannotSave'](state);
      }
    },

    // Without Web Locks the tabs of a profile ask each other through the storage events that
    // every other tab of the origin receives: a starting tab asks, the owner answers at once;
    // no answer within ASK_MS and the asker owns the records. Two tabs asking at the same
    // time: the earlier ask wins. (A tab the browser froze cannot answer; the comparison
    // before every write still keeps it from overwriting what another tab saved.)
    ASK_KEY: 'shardmine.page/records-ask',
    ANSWER_KEY: 'shardmine.page/records-owner',
    ASK_MS: 400,
    askOtherTabs: function () {
      var storage;
      try {
        storage = window.localStorage;
      } catch (e) {
        return;
      }
      if (!storage) {
        return;
      }
      var me = {tab: Math.random().toString(36).slice(2) + Date.now().toString(36), at: Date.now()};
      var settled = false;
      addRunDependency('webhost-records-ask');
      var settle = function (state) {
        if (!settled) {
          settled = true;
          WH.setRecordsLock(state);
          removeRunDependency('webhost-records-ask');
        }
      };
      var earlier = function (a, b) {
        return a.at < b.at || (a.at === b.at && a.tab < b.tab);
      };
      var write = function (key, value) {
        try {
          storage.setItem(key, JSON.stringify(value));
        } catch (e) {
        }
      };
      window.addEventListener('storage', function (e) {
        var message;
        try {
          message = e.newValue ? JSON.parse(e.newValue) : null;
        } catch (err) {
          message = null;
        }
        if (!message || message.tab === me.tab) {
          return;
        }
        if (e.key === WH.ASK_KEY) {
          // The owner, or an asker that asked first, answers.
          if (WH.recordsLock === 'held' || (!settled && earlier(me, message))) {
            write(WH.ANSWER_KEY, {tab: me.tab, to: message.tab, at: Date.now()});
          } else if (!settled) {
            settle('elsewhere');
          }
        } else if (e.key === WH.ANSWER_KEY && message.to === me.tab && !settled) {
          settle('elsewhere');
        }
      });
      write(WH.ASK_KEY, me);
      setTimeout(function () {
        settle('held');
      }, WH.ASK_MS);
    },
  },
  $WH__postset: 'addOnPreRun(function () { WH.takeRecordsLock(); });',

  webhost_init__deps: ['$WH'],
  webhost_init: function () {
    // Typed and composed text arrives whole through an invisible field ("Zoë", IMEs, phone
    // keyboards), not as single key presses.
    var input = document.createElement('input');
    input.type = 'text';
    input.id = 'shardmine-text';
    input.autocomplete = 'off';
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.spellcheck = false;
    input.setAttribute('aria-hidden', 'true');
    input.tabIndex = -1;
    // 16 px keeps mobile browsers from zooming the page in on focus.
    input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
        'border:0;padding:0;margin:0;font-size:16px;pointer-events:none;';
    document.body.appendChild(input);
    WH.input = input;
    var flush = function () {
      var text = input.value;
      input.value = '';
      if (text.length > 0) {
        WH.callWithString(Module['_webhost_on_text'], text);
      }
    };
    input.addEventListener('compositionstart', function () { WH.composing = true; });
    input.addEventListener('compositionend', function () { WH.composing = false; flush(); });
    input.addEventListener('input', function (e) {
      if (!WH.composing && !e.isComposing) {
        flush();
      }
    });
    document.addEventListener('paste', function (e) {
      var text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      e.preventDefault();
      if (text) {
        WH.callWithString(Module['_webhost_on_paste'], text);
      }
    });

    // Sound: the context stays suspended until the first touch or key of the user.
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      try {
        WH.audio = new Context();
      } catch (e) {
        WH.audio = null;
      }
    }
    var resume = function () {
      if (WH.audio && WH.audio.state !== 'running') {
        WH.audio.resume();
      }
    };
    ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, resume, {capture: true, passive: true});
    });

    // Browsers pause animation frames in a hidden tab; loads and timers still move on.
    setInterval(function () {
      if (document.hidden) {
        WH.tick();
      }
    }, 100);
  },

  webhost_wake__deps: ['$WH'],
  webhost_wake: function () {
    // Work arrived (a file, a reply): in a hidden tab no animation frame will come for it.
    if (document.hidden && !WH.wakePending) {
      WH.wakePending = true;
      Promise.resolve().then(function () {
        WH.wakePending = false;
        WH.tick();
      });
    }
  },

  // The loop sleeps (no animation frames) until a timer is due: wakes it after ms (< 0: the
  // pending wake-up is dropped).
  webhost_wake_after__deps: ['$WH'],
  webhost_wake_after: function (ms) {
    if (WH.sleepTimer) {
      clearTimeout(WH.sleepTimer);
      WH.sleepTimer = 0;
    }
    if (ms >= 0) {
      WH.sleepTimer = setTimeout(function () {
        WH.sleepTimer = 0;
        Module['_webhost_resume']();
      }, Math.min(ms, 2147483647));
    }
  },

  webhost_text_input__deps: ['$WH'],
  webhost_text_input: function (on) {
    if (!WH.input) {
      return;
    }
    if (on) {
      WH.input.value = '';
      WH.input.focus({preventScroll: true});
    } else {
      WH.input.blur();
      WH.input.value = '';
    }
  },

  webhost_text_input_focused__deps: ['$WH'],
  webhost_text_input_focused: function () {
    return WH.input !== null && document.activeElement === WH.input;
  },

  // Fetches these data files (lines of addresses) ahead, PREFETCH_AT_ONCE at a time in their
  // order; webhost_fetch takes each reply when the program asks for the file.
  webhost_prefetch__deps: ['$WH'],
  webhost_prefetch: function (linesPtr) {
    var urls = UTF8ToString(linesPtr).split('\n').filter(function (u) { return u; });
    var next = 0;
    var startNext = function () {
      if (next >= urls.length) {
        return;
      }
      var url = urls[next++];
      if (WH.ahead[url]) {
        startNext();
        return;
      }
      var reply = fetch(url, {credentials: 'same-origin'}).then(function (response) {
        // The body is read now, so the next file starts only once this one is here.
        return response.arrayBuffer().then(function (buffer) {
          return {ok: response.ok, status: response.status, buffer: buffer};
        });
      });
      WH.ahead[url] = reply;
      reply.then(startNext, startNext);
    };
    for (var i = 0; i < WH.PREFETCH_AT_ONCE; ++i) {
      startNext();
    }
  },

  // How a fetch ended: FETCH_ERROR's names, written by the build from FetchError.h.
  webhost_fetch__deps: ['$WH', '$FETCH_ERROR'],
  webhost_fetch: function (id, urlPtr, timeoutMs, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var ahead = WH.ahead[url];
    if (ahead) {
      // Fetched ahead: handed over once (a later ask for the same file fetches it again).
      delete WH.ahead[url];
      ahead.then(function (r) {
        var size = r.buffer.byteLength;
        if (!r.ok) {
          Module['_webhost_fetch_done'](id, FETCH_ERROR.HTTP_STATUS, r.status, 0, 0);
        } else if (maxBytes > 0 && size > maxBytes) {
          Module['_webhost_fetch_done'](id, FETCH_ERROR.TOO_LARGE, r.status, 0, 0);
        } else {
          var ptr = _malloc(Math.max(size, 1));
          HEAPU8.set(new Uint8Array(r.buffer), ptr);
          Module['_webhost_fetch_done'](id, FETCH_ERROR.OK, r.status, ptr, size);
        }
      }, function () {
        Module['_webhost_fetch_done'](id, FETCH_ERROR.NO_CONNECTION, 0, 0, 0);
      });
      return;
    }
    var done = function (error, status, bytes) {
      var ptr = 0;
      var size = 0;
      if (bytes) {
        size = bytes.length;
        ptr = _malloc(Math.max(size, 1));
        HEAPU8.set(bytes, ptr);
      }
      Module['_webhost_fetch_done'](id, error, status, ptr, size);
    };
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false;
    var timer = timeoutMs > 0 ? setTimeout(function () {
      timedOut = true;
      if (controller) {
        controller.abort();
      }
    }, timeoutMs) : 0;
    var finished = false;
    var finish = function (error, status, bytes) {
      if (finished) {
        return;
      }
      finished = true;
      clearTimeout(timer);
      done(error, status, bytes);
    };
    fetch(url, {credentials: 'same-origin', signal: controller ? controller.signal : undefined})
        .then(function (response) {
          if (!response.ok) {
            finish(FETCH_ERROR.HTTP_STATUS, response.status, null);
            return;
          }
          var length = Number(response.headers.get('Content-Length'));
          if (maxBytes > 0 && length > maxBytes) {
            finish(FETCH_ERROR.TOO_LARGE, response.status, null);
            return;
          }
          return response.arrayBuffer().then(function (buffer) {
            if (timedOut) {
              finish(FETCH_ERROR.TIMEOUT, 0, null);
            } else if (maxBytes > 0 && buffer.byteLength > maxBytes) {
              finish(FETCH_ERROR.TOO_LARGE, response.status, null);
            } else {
              finish(FETCH_ERROR.OK, response.status, new Uint8Array(buffer));
            }
          });
        })
        .catch(function () {
          finish(timedOut ? FETCH_ERROR.TIMEOUT : FETCH_ERROR.NO_CONNECTION, 0, null);
        });
  },

  // Any method with headers (a JSON object's text) and a body; a reply that is not 2xx keeps its
  // body (error 1 with the bytes), so that a class server's reason arrives. Same errors as above.
  webhost_send__deps: ['$WH'],
  webhost_send: function (id, methodPtr, urlPtr, headersPtr, bodyPtr, bodySize, timeoutMs,
                          maxBytes) {
    var method = UTF8ToString(methodPtr);
    var url = UTF8ToString(urlPtr);
    var headers = {};
    try {
      headers = JSON.parse(UTF8ToString(headersPtr));
    } catch (e) {
      headers = {};
    }
    var body = bodySize > 0 ? HEAPU8.slice(bodyPtr, bodyPtr + bodySize) : undefined;
    var done = function (error, status, bytes) {
      var ptr = 0;
      var size = 0;
      if (bytes) {
        size = bytes.length;
        ptr = _malloc(Math.max(size, 1));
        HEAPU8.set(bytes, ptr);
      }
      Module['_webhost_fetch_done'](id, error, status, ptr, size);
    };
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false;
    var finished = false;
    var timer = timeoutMs > 0 ? setTimeout(function () {
      timedOut = true;
      if (controller) {
        controller.abort();
      }
    }, timeoutMs) : 0;
    var finish = function (error, status, bytes) {
      if (finished) {
        return;
      }
      finished = true;
      clearTimeout(timer);
      done(error, status, bytes);
    };
    fetch(url, {method: method, headers: headers, body: body, credentials: 'same-origin',
                redirect: method === 'GET' ? 'follow' : 'error',
                signal: controller ? controller.signal : undefined})
        .then(function (response) {
          var length = Number(response.headers.get('Content-Length'));
          if (maxBytes > 0 && length > maxBytes) {
            finish(4, response.status, null);
            return;
          }
          return response.arrayBuffer().then(function (buffer) {
            if (timedOut) {
              finish(2, 0, null);
            } else if (maxBytes > 0 && buffer.byteLength > maxBytes) {
              finish(4, response.status, null);
            } else {
              finish(response.ok ? 0 : 1, response.status, new Uint8Array(buffer));
            }
          });
        })
        .catch(function () {
          finish(timedOut ? 2 : 3, 0, null);
        });
  },

  webhost_page_is_https: function () {
    return location.protocol === 'https:';
  },

  webhost_open_url: function (urlPtr) {
    // A new tab that cannot reach back into this page.
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
  },

  // A download of the bytes under the suggested name.
  webhost_offer_file: function (namePtr, typePtr, data, size) {
    try {
      var blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(typePtr)});
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = UTF8ToString(namePtr);
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The browser's file chooser; the answer goes to webhost_file_chosen once, also when the
  // pupil closes the chooser without a file.
  webhost_choose_file__deps: ['$WH'],
  webhost_choose_file: function (id, acceptPtr, maxBytes) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = UTF8ToString(acceptPtr);
    input.style.display = 'none';
    var answered = false;
    var answer = function (state, name, bytes) {
      if (answered) {
        return;
      }
      answered = true;
      input.remove();
      var ptr = 0;
      if (bytes) {
        ptr = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, ptr);
      }
      var namePtr = WH.newString(name || '');
      try {
        Module['_webhost_file_chosen'](id, state, namePtr, ptr, bytes ? bytes.length : 0);
      } finally {
        _free(namePtr);
      }
    };
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) {
        answer(1);
      } else if (file.size > maxBytes) {
        answer(2, file.name);
      } else {
        file.arrayBuffer().then(function (buffer) {
          answer(0, file.name, new Uint8Array(buffer));
        }, function () {
          answer(1);
        });
      }
    });
    input.addEventListener('cancel', function () { answer(1); });
    document.body.appendChild(input);
    input.click();
  },

  webhost_languages__deps: ['$WH'],
  webhost_languages: function () {
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                   : [navigator.language || ''];
    return WH.newString(Array.prototype.join.call(list, '\n'));
  },

  // The page's origin; "" for a page without one (opened from disk).
  webhost_page_origin__deps: ['$WH'],
  webhost_page_origin: function () {
    return WH.newString(/^https?:$/.test(location.protocol) ? location.origin : '');
  },

  // The page's query string as "name=value" lines (decoded).
  webhost_query__deps: ['$WH'],
  webhost_query: function () {
    var lines = [];
    var add = function (value, name) {
      lines.push(name.replace(/[\n=]/g, '') + '=' + value.replace(/\n/g, ' '));
    };
    new URLSearchParams(location.search).forEach(add);
    // A class link may carry the class server and its code in the fragment, which the browser
    // never sends to any server: only those two names are taken from there.
    var fragment = new URLSearchParams(location.hash.replace(/^#/, ''));
    ['classServer', 'classCode'].forEach(function (name) {
      var value = fragment.get(name);
      if (value !== null && !new URLSearchParams(location.search).has(name)) {
        add(value, name);
      }
    });
    return WH.newString(lines.join('\n'));
  },

  // The page's build id (index.html sets Module.buildId; letters and digits only), or ''.
  webhost_build_id__deps: ['$WH'],
  webhost_build_id: function () {
    var id = String(Module['buildId'] || '');
    return WH.newString(/^[0-9A-Za-z]+$/.test(id) ? id : '');
  },

  // Lines of data file addresses for the service worker to keep (it fetches what it lacks).
  webhost_keep_offline: function (linesPtr) {
    var urls = UTF8ToString(linesPtr).split('\n').filter(function (u) { return u; })
        .map(function (u) { return new URL(u, location.href).href; });
    if (!urls.length || !window.isSecureContext || !('serviceWorker' in navigator)) {
      return;
    }
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) {
        registration.active.postMessage({cache: urls});
      }
    }).catch(function () {});
  },

  webhost_storage_get__deps: ['$WH'],
  webhost_storage_get: function (keyPtr) {
    try {
      var key = UTF8ToString(keyPtr);
      var value = window.localStorage.getItem(key);
      WH.seen[key] = value;
      return value === null ? 0 : WH.newString(value);
    } catch (e) {
      return 0;
    }
  },

  // Every write first compares what is stored with what this tab last read or wrote there:
  // when another tab changed it meanwhile, nothing is written, now or later in this sitting,
  // and the page says so (a reload reads what the other tab saved).
  webhost_storage_set__deps: ['$WH'],
  webhost_storage_set: function (keyPtr, valuePtr) {
    try {
      var key = UTF8ToString(keyPtr);
      var value = UTF8ToString(valuePtr);
      if (!WH.unchangedSinceSeen(key)) {
        return 0;
      }
      window.localStorage.setItem(key, value);
      WH.seen[key] = value;
      return 1;
    } catch (e) {
      return 0;  // storage full or switched off
    }
  },

  webhost_storage_remove__deps: ['$WH'],
  webhost_storage_remove: function (keyPtr) {
    try {
      var key = UTF8ToString(keyPtr);
      if (!WH.unchangedSinceSeen(key)) {
        return 0;
      }
      window.localStorage.removeItem(key);
      WH.seen[key] = null;
      return 1;
    } catch (e) {
      return 0;
    }
  },

  webhost_storage_used_elsewhere__deps: ['$WH'],
  webhost_storage_used_elsewhere: function () {
    return WH.recordsLock === 'elsewhere' || WH.recordsLock === 'changed' ? 1 : 0;
  },

  webhost_storage_available: function () {
    try {
      return window.localStorage !== null && window.localStorage !== undefined;
    } catch (e) {
      return 0;
    }
  },

  webhost_audio_decode__deps: ['$WH'],
  webhost_audio_decode: function (namePtr, dataPtr, size) {
    if (!WH.audio) {
      return 0;
    }
    var name = UTF8ToString(namePtr);
    var copy = HEAPU8.slice(dataPtr, dataPtr + size).buffer;
    delete WH.buffers[name];
    WH.decoding[name] = true;
    var ok = function (buffer) {
      delete WH.decoding[name];
      WH.buffers[name] = buffer;
      Object.keys(WH.waiting).forEach(function (channel) {
        var w = WH.waiting[channel];
        if (w.name === name) {
          delete WH.waiting[channel];
          WH.start(buffer, Number(channel), w.startMs, w.loops);
        }
      });
    };
    var fail = function () {
      delete WH.decoding[name];
      Object.keys(WH.waiting).forEach(function (channel) {
        if (WH.waiting[channel].name === name) {
          delete WH.waiting[channel];
        }
      });
    };
    // Older Safari knows only the callback form.
    var p = WH.audio.decodeAudioData(copy, ok, fail);
    if (p && p.catch) {
      p.catch(fail);
    }
    return 1;
  },

  webhost_audio_play__deps: ['$WH'],
  webhost_audio_play: function (namePtr, channel, startMs, loops) {
    var name = UTF8ToString(namePtr);
    var buffer = WH.audio ? WH.buffers[name] : undefined;
    if (buffer) {
      WH.start(buffer, channel, startMs, loops);
      return 1;
    }
    if (WH.audio && WH.decoding[name] && loops > 0) {
      // The music, asked for as loading ends, starts once the browser has decoded it.
      WH.waiting[channel] = {name: name, startMs: startMs, loops: loops};
      return 1;
    }
    return 0;  // a sound effect not decoded (yet): skipped
  },

  webhost_audio_stop__deps: ['$WH'],
  webhost_audio_stop: function (channel) {
    delete WH.waiting[channel];
    var source = WH.channels[channel];
    if (source) {
      delete WH.channels[channel];
      try {
        source.stop();
      } catch (e) {
      }
    }
  },

  // Reading aloud through the browser's speech synthesis. The problem, in a pupil's words,
  // where the browser has none or no voice; null where it can speak.
  webhost_speech_problem__deps: ['$WH'],
  webhost_speech_problem: function () {
    var synth = window.speechSynthesis;
    if (!synth || typeof SpeechSynthesisUtterance === 'undefined') {
      return WH.newString('This browser cannot read aloud.');
    }
    if (synth.getVoices().length === 0) {
      return WH.newString('This browser has no voice to read aloud with. ' +
                          'Another browser, or a voice added by the school, can read.');
    }
    return 0;
  },

  webhost_speak__deps: ['$WH'],
  webhost_speak: function (textPtr) {
    var synth = window.speechSynthesis;
    if (!synth || typeof SpeechSynthesisUtterance === 'undefined') {
      return;
    }
    synth.cancel();
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(textPtr));
    utterance.lang = 'en-GB';
    utterance.rate = 0.9;  // a little slower than the voice's own pace, for young listeners
    utterance.onstart = function () {
      WH.duck(true);
    };
    utterance.onend = utterance.onerror = function () {
      WH.duck(false);
    };
    synth.speak(utterance);
  },

  webhost_stop_speaking__deps: ['$WH'],
  webhost_stop_speaking: function () {
    if (window.speechSynthesis) {
      window.speechSynthesis.cancel();
    }
    WH.duck(false);
  },

  webhost_prefers_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  webhost_audio_state__deps: ['$WH'],
  webhost_audio_state: function () {
    // 0 none, 1 suspended, 2 running
    return !WH.audio ? 0 : WH.audio.state === 'running' ? 2 : 1;
  },

  // For tests: the context's state, the decoded sounds and the channels playing, as JSON.
  webhost_audio_info__deps: ['$WH'],
  webhost_audio_info: function () {
    return WH.newString(JSON.stringify({
      state: WH.audio ? WH.audio.state : 'none',
      decoded: Object.keys(WH.buffers).sort(),
      playing: Object.keys(WH.channels).length,
    }));
  },

  // The software renderer's frame onto a 2D canvas.
  webhost_present: function (ptr, width, height) {
    var canvas = Module['canvas'];
    if (!canvas) {
      return;
    }
    if (!Module['webhostContext2d']) {
      Module['webhostContext2d'] = canvas.getContext('2d');
    }
    var ctx = Module['webhostContext2d'];
    if (!ctx) {
      return;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
    ctx.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
  },
});
