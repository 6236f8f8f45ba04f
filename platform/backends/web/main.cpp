// The entry point of every program in the browser: reads the script of the link the page was opened
// with (the page shows a notice when it cannot be used), runs the program paced by the page
// (paced_run.h), first through that script, with its windows' display lists kept for the page's
// vector picture, and tells the page when the program has ended. It holds no program logic.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backends/scripted/script.h"
#include "link_script.h"
#include "paced_run.h"
#include "user/backend.h"
#include "web_backend.h"
#include "web_imports.h"

namespace {

// Room for the names of every key a program reads.
constexpr int programKeysCapacity = 200;

modlab::web::LinkFragment fragmentFromPage() {
    using Status = modlab::web::LinkFragment::Status;
    modlab::web::LinkFragment fragment;
    std::string text(modlab::web::longestLinkScript, '\0');
    const int length = web_js_link_script(text.data(), modlab::web::longestLinkScript);
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        fragment.status = Status::Decoded;
        fragment.script = std::move(text);
    } else if (length == -1) {
        fragment.status = Status::NotPercentEncoding;
    } else if (length < 0) {
        fragment.status = Status::TooLong;
    }
    return fragment;
}

std::string programKeysFromPage() {
    std::string names(programKeysCapacity, '\0');
    names.resize(
        static_cast<std::size_t>(std::max(web_js_program_keys(names.data(), programKeysCapacity), 0)));
    return names;
}

}  // namespace

int main() {
    const modlab::web::LinkFragment fragment = fragmentFromPage();
    const std::string programKeys = programKeysFromPage();
    std::string notice;
    const std::optional<modlab::scripted::Script> link =
        modlab::web::checkLinkScript(fragment, programKeys, notice);
    if (!notice.empty()) {
        web_js_link_notice(notice.data(), static_cast<int>(notice.size()));
    }
    modlab::installBackend(std::make_unique<modlab::web::PacedRun>(
        modlab::web::createWebBackend(), link.value_or(modlab::scripted::Script{})));
    // "Download picture (SVG)" may be pressed at any moment, and what the screen shows cannot be drawn
    // again later: the display lists are kept from the first paint on.
    modlab::recordDrawing();
    const int exitCode = modlab::runWinMain();
    web_js_program_ended(exitCode);
    return exitCode;
}
