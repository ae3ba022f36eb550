// A page left open while a new version is put up keeps playing the one it has, and says that
// a newer one is there with a line offering to load it: between races, never during one.
// The service worker answers the page's version with its own, and tells it whenever a new
// worker takes over.
export function watchForUpdates() {
  const meta = document.querySelector('meta[name="perukina-version"]');
  if (!meta || !navigator.serviceWorker) return;
  const mine = meta.content;
  let newer = false;
  let line = null;
  const racing = () => !!document.querySelector('.window[data-screen="3"]:not([hidden])');
  function show() {
    if (!newer) return;
    if (!line) {
      line = document.createElement("div");
      line.id = "update";
      line.setAttribute("role", "status");
      const text = document.createElement("span");
      text.textContent = "新しい版があります。";
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = "読み込み直す";
      button.addEventListener("click", () => location.reload());
      line.append(text, button);
      document.body.appendChild(line);
    }
    line.hidden = racing();
  }
  // The worker learns which version this page runs (and keeps that version's files for it).
  const hello = () => {
    const worker = navigator.serviceWorker.controller;
    if (worker) worker.postMessage({ perukina: "hello", version: mine });
  };
  navigator.serviceWorker.addEventListener("message", (event) => {
    const data = event.data;
    if (data && data.perukina === "version" && typeof data.version === "string" && data.version !== mine) {
      newer = true;
      show();
    }
  });
  navigator.serviceWorker.addEventListener("controllerchange", hello);
  hello();
  // A race's window shows and hides: the line waits for the race to end.
  new MutationObserver(show).observe(document.getElementById("desktop"), {
    subtree: true,
    attributes: true,
    attributeFilter: ["hidden"],
  });
  // A tab left open asks for a new worker when it comes back to the front, and hourly.
  const ask = () =>
    navigator.serviceWorker
      .getRegistration()
      .then((r) => r && r.update())
      .catch(() => null);
  document.addEventListener("visibilitychange", () => document.hidden || ask());
  setInterval(ask, 3600 * 1000);
}
