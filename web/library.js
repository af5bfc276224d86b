// The calls the web backend makes into its page (web/page.js).
mergeInto(LibraryManager.library, {
  volirex_web_wait_key: function (fresh) {
    return Asyncify.handleSleep(function (wakeUp) {
      volirexPage.waitKey(fresh, wakeUp);
    });
  },
  volirex_web_show: function (rgba, first, last, framebuffer, rows) {
    volirexPage.show(rgba, first, last, framebuffer, rows);
  },
  volirex_web_beep: function () {
    volirexPage.beep();
  },
  volirex_web_files_changed: function () {
    volirexPage.filesChanged();
  },
  volirex_web_download_picture: function (picture, name) {
    volirexPage.downloadPicture(picture, UTF8ToString(name));
  },
  volirex_web_download_file: function (path, name) {
    volirexPage.downloadFile(UTF8ToString(path), UTF8ToString(name));
  },
  volirex_web_letter_paper: function () {
    return volirexPage.letterPaper() ? 1 : 0;
  },
  volirex_web_program_started: function (name) {
    volirexPage.programStarted(UTF8ToString(name));
  },
  volirex_web_session_ended: function (status) {
    volirexPage.sessionEnded(status);
  },
});
