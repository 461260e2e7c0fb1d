// The browser's side of engine/platform/WebRequestWeb.cpp: GET transfers through fetch(), kept by
// id until the engine takes their result. Runs on the page's main thread.
Module.squadsurgeNet = (() => {
  const fetches = {};
  const start = (id, url, timeoutMs, maxBytes) => {
    const entry = {done: false, status: 0, body: null, error: ""};
    fetches[id] = entry;
    const controller = new AbortController();
    let timedOut = false;
    const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs) : null;
    const finish = (error) => { entry.error = error; entry.done = true; if (timer) clearTimeout(timer); };
    const tooLarge = () => { controller.abort(); finish("too-large"); };
    (async () => {
      try {
        const response = await fetch(url, {signal: controller.signal, redirect: "follow"});
        entry.status = response.status;
        if (Number(response.headers.get("Content-Length")) > maxBytes) return tooLarge();
        const reader = response.body.getReader();
        const chunks = [];
        let total = 0;
        for (;;) {
          const {done, value} = await reader.read();
          if (done) break;
          total += value.length;
          if (total > maxBytes) return tooLarge();
          chunks.push(value);
        }
        const body = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) { body.set(chunk, at); at += chunk.length; }
        entry.body = body;
        finish("");
      } catch (error) {
        finish(timedOut ? "Timeout was reached" : "Couldn't connect to server (" + error.message + ")");
      }
    })();
  };
  const done = (id) => (fetches[id] && fetches[id].done ? 1 : 0);
  // Copies status, body and error text into the engine's memory (malloc'd, the caller frees).
  const take = (id, bodyOut, lengthOut, errorOut) => {
    const entry = fetches[id];
    delete fetches[id];
    const bytes = entry.body || new Uint8Array(0);
    const body = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, body);
    HEAP32[bodyOut >> 2] = body;
    HEAP32[lengthOut >> 2] = bytes.length;
    const size = lengthBytesUTF8(entry.error) + 1;
    const error = _malloc(size);
    stringToUTF8(entry.error, error, size);
    HEAP32[errorOut >> 2] = error;
    return entry.status;
  };
  const drop = (id) => { delete fetches[id]; };
  return {start, done, take, drop};
})();
