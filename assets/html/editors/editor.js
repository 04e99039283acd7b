"use strict";
// The text editor of the program's side panels. It talks to the program over two roads: the bridge (calls come in as
// scripts, messages go out as console lines) and a WebSocket channel of the local message server, which carries the
// documents themselves. Every document that enters the page is sanitised first, and no script of a document runs.

(function () {
  var PROTOCOL = navigator.platform.indexOf("Win") >= 0 ? "#tuoba:" : "tuoba:";
  var LABELS = {
    en: { bold: "Bold", italic: "Italic", underline: "Underline", strikeThrough: "Strike through", h2: "Heading",
          p: "Paragraph", insertUnorderedList: "Bulleted list", insertOrderedList: "Numbered list", undo: "Undo",
          redo: "Redo", removeFormat: "Clear formatting", placeholder: "Write your text here…" },
    pt: { bold: "Negrito", italic: "Itálico", underline: "Sublinhado", strikeThrough: "Tachado", h2: "Título",
          p: "Parágrafo", insertUnorderedList: "Lista com marcadores", insertOrderedList: "Lista numerada",
          undo: "Desfazer", redo: "Refazer", removeFormat: "Limpar formatação", placeholder: "Escreva o seu texto aqui…" },
    de: { bold: "Fett", italic: "Kursiv", underline: "Unterstrichen", strikeThrough: "Durchgestrichen", h2: "Überschrift",
          p: "Absatz", insertUnorderedList: "Aufzählung", insertOrderedList: "Nummerierung", undo: "Rückgängig",
          redo: "Wiederholen", removeFormat: "Formatierung entfernen", placeholder: "Schreiben Sie hier Ihren Text…" },
    es: { bold: "Negrita", italic: "Cursiva", underline: "Subrayado", strikeThrough: "Tachado", h2: "Título",
          p: "Párrafo", insertUnorderedList: "Lista con viñetas", insertOrderedList: "Lista numerada", undo: "Deshacer",
          redo: "Rehacer", removeFormat: "Borrar formato", placeholder: "Escribe aquí tu texto…" }
  };

  var area = document.getElementById("document");
  var toolbar = document.getElementById("toolbar");

  function sanitize(html) {
    if (html === null || html === undefined) return "";
    return DOMPurify.sanitize(String(html), {
      FORBID_TAGS: ["style", "form", "input", "button", "textarea", "select", "iframe", "object", "embed", "base",
                    "meta", "link"],
      FORBID_ATTR: ["style", "srcset"],
      ALLOW_DATA_ATTR: false
    });
  }

  // The bridge.
  function post(method, args) {
    var text = encodeURIComponent(JSON.stringify({ method: method, arguments: args || [] }));
    console.info(PROTOCOL + btoa(text));
  }

  function resolve(path) {
    var names = path.split(".");
    var owner = window;
    for (var i = 0; i < names.length - 1; ++i) owner = owner ? owner[names[i]] : undefined;
    var fn = owner ? owner[names[names.length - 1]] : undefined;
    return typeof fn === "function" ? { owner: owner, fn: fn } : null;
  }

  window.KTBridge = {
    init: function () { post("onReady"); },
    fromKT3: function (text) {
      var call = JSON.parse(decodeURIComponent(atob(text)));
      var target = resolve(String(call.method));
      if (target) target.fn.apply(target.owner, call.arguments || []);
    },
    post: post
  };

  // A link of a document is never followed by the page: its address, as written, goes to the program.
  document.addEventListener("click", function (event) {
    var link = event.target.closest ? event.target.closest("a") : null;
    if (!link) return;
    event.preventDefault();
    var href = link.getAttribute("href");
    if (href && !editor.editing) post("__link__", [href]);
  }, true);

  // The channel. The socket lives in a worker of its own: the page's thread may be busy for seconds, or minutes, laying
  // out a large document after a key press, and a socket of that thread sends nothing meanwhile. The worker also reads
  // what comes in and makes the texts and the chunks of what goes out. Where no worker can be made, the page's thread
  // does all of it.
  //
  // The worker answers the program's requests for the document itself, with the last one that the page handed it:
  // the page hands over every change as it is made, before the layout that follows it, so the program has its answer
  // at once however long the page is busy. An answer waits only for the program's own calls that came before the
  // request, until the page has carried them out.
  function channelWorker(scope, deliver) {
    var socket = null;
    var channel = null;
    var outbox = [];
    var documentHtml = "";
    // The program's calls handed to the page, those it has carried out, and the requests with the number of calls
    // that came before each.
    var delivered = 0;
    var settled = 0;
    var asked = [];

    function answer() {
      while (asked.length > 0 && asked[0].after <= settled) call(asked.shift().method, [documentHtml]);
    }

    function receive(text) {
      var lines = text.split("\n");
      for (var i = 0; i < lines.length; ++i) {
        if (!lines[i]) continue;
        var message = JSON.parse(lines[i]);
        if (message.command !== "REMOTE_CALL" || !message.data) continue;
        if (message.data.remoteMethod === "getContent") {
          asked.push({ method: String((message.data.arguments || [])[0]), after: delivered });
          answer();
        } else {
          ++delivered;
          deliver({ call: message.data });
        }
      }
    }

    // A connection that the server turned away, as it does while it is full, or that was lost, is made again: soon at
    // first, then at most every two seconds. The server keeps a stranger's place only a few seconds.
    var address = null;
    var pause = 0;
    function open() {
      var opened = new WebSocket(address);
      socket = opened;
      opened.onopen = function () {
        pause = 0;
        opened.send(JSON.stringify({ command: "ADD_TO_CHANNEL", channel: channel, data: {} }));
        var waiting = outbox;
        outbox = [];
        for (var i = 0; i < waiting.length; ++i) send(waiting[i]);
        deliver({ open: true });
      };
      opened.onmessage = function (message) { receive(String(message.data)); };
      opened.onclose = function () {
        if (socket !== opened) return;
        socket = null;
        pause = Math.min(pause ? pause * 2 : 100, 2000);
        setTimeout(open, pause);
      };
    }

    function send(message) {
      if (socket && socket.readyState === 1) socket.send(JSON.stringify(message));
      else outbox.push(message);
    }

    function call(method, args) {
      var payload = JSON.stringify(args);
      if (payload.length * 3 + 512 < CHUNK_LIMIT) {
        send({ command: "REMOTE_CALL", channel: channel, data: { remoteMethod: method, userData: args } });
        return;
      }
      var pieces = [];
      for (var at = 0; at < payload.length;) {
        var end = Math.min(at + PIECE_LENGTH, payload.length);
        // Never between the halves of a surrogate pair.
        var code = payload.charCodeAt(end - 1);
        if (end < payload.length && code >= 0xD800 && code <= 0xDBFF) --end;
        pieces.push(payload.substring(at, end));
        at = end;
      }
      for (var i = 0; i < pieces.length; ++i)
        send({ command: "CHUNK", channel: channel,
               data: { chunk: i, numChunks: pieces.length, data: pieces[i], remoteMethod: method } });
    }

    scope.onmessage = function (event) {
      var order = event.data;
      if (order.connect) {
        channel = order.connect.channel;
        address = order.connect.address;
        open();
        return;
      }
      if (order.document !== undefined) documentHtml = order.document;
      if (order.call) call(order.call.method, order.call.args);
      if (order.settled) {
        ++settled;
        answer();
      }
    };
  }

  var CHUNK_LIMIT = 1048576;
  var PIECE_LENGTH = 131072;
  var channelOpen = false;
  var callbackName = "onChange";
  var lastSent = null;
  var channelPort = (function () {
    var constants = "var CHUNK_LIMIT = " + CHUNK_LIMIT + ", PIECE_LENGTH = " + PIECE_LENGTH + ";";
    try {
      var code = constants + "(" + channelWorker.toString() + ")(self, function (m) { self.postMessage(m); });";
      var worker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
      worker.onmessage = function (event) { heard(event.data); };
      return worker;
    } catch (error) {
      // The same steps on this thread, through a stand-in of the worker.
      var inPage = { postMessage: function (order) { inPage.onmessage({ data: order }); } };
      channelWorker(inPage, heard);
      return inPage;
    }
  })();

  function callChannel(method, args) {
    channelPort.postMessage({ call: { method: method, args: args } });
  }

  function heard(news) {
    if (news.open) channelOpen = true;
    if (!news.call) return;
    var method = remoteMethods[news.call.remoteMethod];
    try {
      if (method) method.apply(null, news.call.arguments || []);
    } finally {
      channelPort.postMessage({ settled: true });
    }
  }

  // The number that the program gave the document it set last. Every report of the page carries the number of the
  // document it was made on, so that one still on its way when the program sets the next is known for an earlier's.
  var documentNumber = 0;

  var remoteMethods = {
    setContent: function (html, number) {
      area.innerHTML = sanitize(html);
      documentNumber = Number(number) || 0;
      lastSent = area.innerHTML;
      channelPort.postMessage({ document: lastSent });
      undoHistory.begin(lastSent);
      // The program holds what is typed until the page has the document, as the keys come by another road.
      callChannel("onDocumentSet", [documentNumber]);
    },
    insertContent: function (html) {
      area.focus();
      document.execCommand("insertHTML", false, sanitize(html));
      changed();
    }
  };

  // Tells the program of a change, and enters it into the history as a step of its own, or, for a kind of change that
  // goes on one before (typing, deleting), into that step.
  function changed(kind) {
    var html = area.innerHTML;
    if (html === lastSent) return;
    report(html);
    undoHistory.enter(html, kind);
  }

  function report(html) {
    lastSent = html;
    channelPort.postMessage({ call: { method: callbackName, args: [html, documentNumber] }, document: html });
  }

  // Where the caret is, as the child indexes from the document down to its node, and its offset there; null when it
  // lies outside the document.
  function caretPlace() {
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || !area.contains(selection.focusNode)) return null;
    var path = [];
    for (var node = selection.focusNode; node !== area; node = node.parentNode) {
      var index = 0;
      for (var sibling = node.previousSibling; sibling; sibling = sibling.previousSibling) ++index;
      path.unshift(index);
    }
    return { path: path, offset: selection.focusOffset };
  }

  function sameCaretPlace(a, b) {
    return a === b || (!!a && !!b && a.offset === b.offset && a.path.join() === b.path.join());
  }

  // Puts the caret back where it was, or at the end of the document when that place is gone.
  function placeCaret(place) {
    var selection = window.getSelection();
    if (!selection) return;
    var node = area;
    for (var i = 0; place && i < place.path.length && node; ++i) node = node.childNodes[place.path[i]];
    var range = document.createRange();
    if (place && node) {
      var length = node.nodeType === Node.TEXT_NODE ? node.data.length : node.childNodes.length;
      range.setStart(node, Math.min(place.offset, length));
    } else {
      range.selectNodeContents(area);
      range.collapse(false);
    }
    selection.removeAllRanges();
    selection.addRange(range);
  }

  // The history of undo and redo: the page keeps it, for the document that the program set last only, from the moment
  // that editing last began. The engine's own outlives every document set after the page loaded, and undoing one of
  // its steps of an earlier document writes that document's text into the present one. A step is the whole document,
  // with the caret as it was after the change. The oldest steps go first once there are too many or they hold too
  // much, all but the document as it stood when the history began: undo ends there. The caret's place needs the document laid out, which takes a while for a large one: a step learns
  // it only as the selection next changes, after the change has gone out, and a step taken back goes out before its
  // caret is put back.
  var HISTORY_STEPS = 200;
  var HISTORY_CHARACTERS = 16 * 1048576;
  var undoHistory = {
    steps: [],
    at: 0,
    run: null,
    characters: 0,
    begin: function (html) {
      undoHistory.steps = [{ html: html, caret: null }];
      undoHistory.at = 0;
      undoHistory.run = null;
      undoHistory.characters = html.length;
    },
    enter: function (html, kind) {
      var steps = undoHistory.steps;
      while (steps.length > undoHistory.at + 1) undoHistory.characters -= steps.pop().html.length;
      var step = { html: html, caret: undefined };
      var word = kind === "typing " ? "typing" : kind;
      if (word && word === undoHistory.run && undoHistory.at > 0) {
        undoHistory.characters -= steps[undoHistory.at].html.length;
        steps[undoHistory.at] = step;
      } else {
        steps.push(step);
        ++undoHistory.at;
      }
      undoHistory.characters += html.length;
      // A space ends a run of typing: undo takes back a word at a time.
      undoHistory.run = kind === "typing " ? null : word || null;
      while (steps.length > 2 && (steps.length > HISTORY_STEPS || undoHistory.characters > HISTORY_CHARACTERS)) {
        undoHistory.characters -= steps.splice(1, 1)[0].html.length;
        --undoHistory.at;
      }
    },
    go: function (by) {
      var to = undoHistory.at + by;
      if (!editor.editing || to < 0 || to >= undoHistory.steps.length) return;
      undoHistory.at = to;
      undoHistory.run = null;
      var step = undoHistory.steps[to];
      area.innerHTML = step.html;
      report(area.innerHTML);
      area.focus();
      placeCaret(step.caret);
    },
    // The first change of the selection after a step is the caret that the step left; a later move of the caret of
    // its own ends a run of typing.
    caretMoved: function () {
      var step = undoHistory.steps[undoHistory.at];
      if (step && step.caret === undefined) step.caret = caretPlace();
      else if (undoHistory.run && (!step || !sameCaretPlace(step.caret, caretPlace()))) undoHistory.run = null;
    }
  };
  undoHistory.begin("");

  function inputKind(event) {
    if (event.inputType === "insertText") return /^\s+$/.test(event.data || "") ? "typing " : "typing";
    if (event.inputType === "deleteContentBackward" || event.inputType === "deleteContentForward") return "deleting";
    return null;
  }

  function selectedHtml() {
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return "";
    var holder = document.createElement("div");
    holder.appendChild(selection.getRangeAt(0).cloneContents());
    return holder.innerHTML;
  }

  // The program's calls come in as scripts and the keys by the engine's input, two roads that keep no order between
  // them: a key pressed as editing begins, or as the page shows, may come before the call that lets the document take
  // it. The letters that come while the document cannot take them are kept for a moment and typed into it once it
  // can. The page losing the keyboard drops them, so that no letter pressed before a click elsewhere comes back later.
  var EARLY_KEYS_MS = 1000;
  var earlyKeys = [];

  function takesKeys() {
    return editor.editing && document.activeElement === area;
  }

  document.addEventListener("keydown", function (event) {
    if (takesKeys() || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    if (event.key.length !== 1) return;
    var active = document.activeElement;
    if (active && active !== document.body && active !== area) return;
    earlyKeys.push({ key: event.key, at: Date.now() });
  }, true);

  function typeEarlyKeys() {
    if (!takesKeys()) return;
    var now = Date.now();
    var keys = earlyKeys.filter(function (early) { return now - early.at <= EARLY_KEYS_MS; });
    earlyKeys = [];
    if (keys.length === 0) return;
    for (var i = 0; i < keys.length; ++i) document.execCommand("insertText", false, keys[i].key);
    changed();
  }

  area.addEventListener("focus", function () { setTimeout(typeEarlyKeys, 0); });
  window.addEventListener("blur", function () { earlyKeys = []; });

  var editor = {
    editing: true,
    connectToSocket: function (port, name, token) {
      channelPort.postMessage({ connect: {
        address: "ws://127.0.0.1:" + Number(port) + "/" + encodeURIComponent(String(token || "")),
        channel: String(name) } });
    },
    setCallback: function (event, name) { if (event === "onChange") callbackName = String(name); },
    setFocus: function () {
      if (editor.editing) area.focus();
      typeEarlyKeys();
    },
    setMode: function (mode) {
      // Each time editing begins, the history starts from the document as it stands: a text kept before is not
      // taken back by the undos of the next edit.
      if (mode === "edit" && !editor.editing) undoHistory.begin(area.innerHTML);
      editor.editing = mode === "edit";
      area.contentEditable = editor.editing ? "true" : "false";
      toolbar.hidden = !editor.editing;
      if (!editor.editing) earlyKeys = [];
    },
    checkChangesPeriodically: function (enabled, interval) {
      if (enabled) setInterval(changed, Math.max(100, Number(interval) || 1000));
    }
  };
  window.editor = editor;

  window.initEditor = function (language, isEmpty) {
    var labels = LABELS[String(language).split("_")[0]] || LABELS.en;
    var buttons = toolbar.querySelectorAll("button");
    for (var i = 0; i < buttons.length; ++i)
      buttons[i].title = labels[buttons[i].dataset.value || buttons[i].dataset.command] || "";
    area.dataset.placeholder = labels.placeholder;
    editor.setMode("edit");
    post("onEditorInit");
  };

  var HISTORY_COMMANDS = { undo: -1, redo: 1 };

  toolbar.addEventListener("mousedown", function (event) {
    var button = event.target.closest("button");
    if (!button) return;
    event.preventDefault();
    var command = button.dataset.command;
    if (HISTORY_COMMANDS[command]) return undoHistory.go(HISTORY_COMMANDS[command]);
    document.execCommand(command, false, button.dataset.value || null);
    changed();
  });

  // The keys of undo and redo, and the engine's own undo however it is asked for, go to the page's history.
  document.addEventListener("keydown", function (event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || !takesKeys()) return;
    var key = event.key.toLowerCase();
    var by = key === "z" ? (event.shiftKey ? 1 : -1) : key === "y" && !event.shiftKey ? 1 : 0;
    if (!by) return;
    event.preventDefault();
    undoHistory.go(by);
  }, true);
  // Once the text has lost the focus to the page, as on a click on the tool bar beside its buttons, the keys above let
  // the engine's undo through, which comes to the page's element that has the focus, never to the text.
  document.addEventListener("beforeinput", function (event) {
    var by = { historyUndo: -1, historyRedo: 1 }[event.inputType];
    if (!by) return;
    event.preventDefault();
    undoHistory.go(by);
  }, true);

  area.addEventListener("input", function (event) { changed(inputKind(event)); });
  // The editing commands take time that grows faster than what they insert: a pasted document of a megabyte keeps
  // the page busy for seconds, and one of a few megabytes for minutes. Past this size the paste goes in as it is,
  // without them.
  var LARGE_PASTE = 65536;

  function escapeText(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function insertLarge(html) {
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || !area.contains(selection.getRangeAt(0).commonAncestorContainer)) {
      area.focus();
      selection.selectAllChildren(area);
      selection.collapseToEnd();
    }
    // A range of the selection follows every node that goes in, one at a time: a copy of it is left alone.
    var range = selection.getRangeAt(0).cloneRange();
    selection.removeAllRanges();
    var fragment = range.createContextualFragment(html);
    var last = fragment.lastChild;
    range.deleteContents();
    range.insertNode(fragment);
    // The caret's place needs the document laid out, which takes a while for a large one: the change goes out first.
    changed();
    if (last) range.setStartAfter(last);
    range.collapse(true);
    selection.addRange(range);
  }

  area.addEventListener("paste", function (event) {
    event.preventDefault();
    var data = event.clipboardData;
    var html = data.getData("text/html");
    var text = html ? "" : data.getData("text/plain");
    if (html.length > LARGE_PASTE) return insertLarge(sanitize(html));
    if (text.length > LARGE_PASTE)
      return insertLarge(text.split(/\r?\n/).map(function (line) { return "<p>" + escapeText(line) + "</p>"; }).join(""));
    if (html) document.execCommand("insertHTML", false, sanitize(html));
    else document.execCommand("insertText", false, text);
    changed();
  });
  area.addEventListener("drop", function (event) { event.preventDefault(); });
  document.addEventListener("selectionchange", function () {
    undoHistory.caretMoved();
    if (channelOpen) callChannel("onSelectionChange", [selectedHtml(), documentNumber]);
  });
})();
