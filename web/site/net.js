// Fetching what the page needs: asked again when a request is lost, with its progress shown.

export const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fetch that a lost request or a dropped link does not end: asked again, further apart each
// time. Resolves with null once it gives up, or at once on an answer that says the file is
// not there (a retry would get the same).
export async function fetchRetry(url, options = {}, attempts = 6) {
  for (let n = 0; ; n++) {
    try {
      const response = await fetch(url, options);
      if (response.ok) return response;
      if (response.status === 404 || n + 1 >= attempts) return null;
    } catch (e) {
      if (n + 1 >= attempts) return null;
    }
    await wait(500 * 2 ** n);
  }
}

// --- what is still coming -------------------------------------------------------------------

export const progress = {
  el: document.getElementById("progress"),
  coming: new Map(), // what -> [bytes so far, bytes in all]
  titleUp: false,
  // Until the title is up the page says it is loading, whatever is still coming.
  titleShown() {
    this.titleUp = true;
    this.update();
  },
  update() {
    let have = 0;
    let all = 0;
    for (const [h, a] of this.coming.values()) {
      have += h;
      all += a;
    }
    const busy = !this.titleUp || this.coming.size > 0;
    this.el.hidden = !busy;
    if (!busy) return;
    const text = all > 0 ? `読み込み中… ${Math.floor((100 * have) / all)}%` : "読み込み中…";
    if (this.el.textContent !== text) this.el.textContent = text;
  },
  start(what, total = 0) {
    this.coming.set(what, [0, total]);
    this.update();
  },
  step(what, have, total) {
    this.coming.set(what, [have, total]);
    this.update();
  },
  done(what) {
    this.coming.delete(what);
    this.update();
  },
};

// The bytes of a file, with its progress shown; null when it could not be had.
export async function fetchBytes(url, what, options = {}) {
  progress.start(what);
  try {
    const response = await fetchRetry(url, options);
    if (!response) return null;
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !total || response.headers.get("Content-Encoding")) {
      return await response.arrayBuffer();
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let have = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (have + value.length > total) return await new Response(bytes).arrayBuffer();
      bytes.set(value, have);
      have += value.length;
      progress.step(what, have, total);
    }
    return bytes.buffer.slice(0, have);
  } catch (e) {
    return null;
  } finally {
    progress.done(what);
  }
}
