// The ZYT information package on a web page: an 80x25 xterm.js terminal
// joined by a WebSocket (websockify) to one run of the program. The program
// takes the keys an xterm sends, as UTF-8, and answers with UTF-8 text and
// xterm sequences; the page passes both through unchanged.
(function () {
  "use strict";

  const COLUMNS = 80;
  const ROWS = 25;
  const FONT = "Px IBM VGA8";
  const CELL_WIDTH = 8;   // the font's cells at its own size, 16 pixels
  const CELL_HEIGHT = 16;

  // The PC's sixteen text colours, in the order of the terminal's colours
  // (red is the PC's colour 4, brown its colour 6, ...).
  const PC_COLOURS = {
    black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500",
    blue: "#0000aa", magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa",
    brightBlack: "#555555", brightRed: "#ff5555", brightGreen: "#55ff55", brightYellow: "#ffff55",
    brightBlue: "#5555ff", brightMagenta: "#ff55ff", brightCyan: "#55ffff", brightWhite: "#ffffff",
    background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa", cursorAccent: "#000000",
  };

  const status = document.getElementById("status");

  function say(text, ended) {
    status.textContent = text;
    status.classList.toggle("ended", ended);
  }

  // The font's pixels stay square: the largest whole multiple of its size
  // that fits the window.
  function fontSize() {
    const across = Math.floor((window.innerWidth - 32) / (COLUMNS * CELL_WIDTH));
    const down = Math.floor((window.innerHeight - 160) / (ROWS * CELL_HEIGHT));
    return CELL_HEIGHT * Math.max(1, Math.min(across, down));
  }

  // The program's beeps arrive as the terminal's bell.
  let sound = null;
  function beep() {
    sound = sound || new AudioContext();
    const tone = sound.createOscillator();
    const volume = sound.createGain();
    tone.type = "square";
    tone.frequency.value = 880;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(sound.destination);
    tone.start();
    tone.stop(sound.currentTime + 0.1);
  }

  // The WebSocket comes from the server that served the page, beside it.
  function socketAddress() {
    const address = new URL("websockify", window.location.href);
    address.protocol = window.location.protocol === "https:" ? "wss:" : "ws:";
    return address.href;
  }

  function call(terminal) {
    const socket = new WebSocket(socketAddress(), ["binary"]);
    socket.binaryType = "arraybuffer";
    const utf8 = new TextEncoder();
    socket.onopen = function () {
      say("Connected.", false);
      terminal.focus();
    };
    socket.onmessage = function (event) {
      terminal.write(new Uint8Array(event.data));
    };
    socket.onclose = function () {
      say("The call has ended. Reload the page to call again.", true);
      terminal.options.disableStdin = true;
      terminal.options.cursorBlink = false;
    };
    // Ctrl-C arrives as the byte 3, the program's break key.
    terminal.onData(function (keys) {
      if (socket.readyState === WebSocket.OPEN) socket.send(utf8.encode(keys));
    });
    return socket;
  }

  async function start() {
    // The cells are measured when the terminal opens: the font must be there.
    await document.fonts.load(CELL_HEIGHT + 'px "' + FONT + '"', "\u2592");
    const terminal = new Terminal({
      cols: COLUMNS,
      rows: ROWS,
      scrollback: 0,
      fontFamily: '"' + FONT + '", monospace',
      fontSize: fontSize(),
      lineHeight: 1,
      letterSpacing: 0,
      cursorStyle: "underline",
      cursorBlink: true,
      drawBoldTextInBrightColors: false,
      theme: PC_COLOURS,
    });
    terminal.open(document.getElementById("screen"));
    terminal.onBell(beep);
    window.addEventListener("resize", function () {
      terminal.options.fontSize = fontSize();
    });
    window.zyt = { terminal: terminal, socket: call(terminal) };  // for the browser tests
  }

  start().catch(function (error) {
    say("The page could not start: " + error, true);
  });
})();
