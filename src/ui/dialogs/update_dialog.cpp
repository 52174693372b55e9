#include "ui/dialogs/update_dialog.h"

#include <memory>
#include <optional>
#include <string>

#include "config/config_node.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "platform/window_messages.h"
#include "text/string_names.h"
#include "ui/dialogs/numbered_message_box.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/update_download.h"
#include "ui/dialogs/update_transfer.h"
#include "update/program_version.h"
#include "update/reminder_schedule.h"
#include "update/update_server.h"
#include "update/version_file.h"
#include "update_publisher.h"

namespace selk {
namespace {

constexpr int kReminderCheckBox = 20562;
constexpr int kCheckNowButton = 6;
constexpr int kLaterButton = 7;
constexpr int kCancelButton = 2;

constexpr UINT_PTR kAnswerTimer = 1;
constexpr UINT kAnswerLimitMs = 10000;

// Texts of the reports.
using text::kNoConnection;         // the server cannot be reached or answered wrongly
using text::kNoUpdates;
using text::kInfoCaption;
using text::kErrorCaption;
using text::kRefusedDownload;      // not signed by our publisher: deleted
using text::kDownloadNotStarted;

enum class Stage { asking, versionFile, program };

struct UpdateDialog {
    HWND window = nullptr;
    std::unique_ptr<UpdateTransfer> transfer;
    std::optional<UpdateServer> server = configuredUpdateServer(config());
    Stage stage = Stage::asking;
    bool ended = false;
};

UpdateDialog* stateOf(HWND dialog) { return promptState<UpdateDialog>(dialog); }

CalendarTime today() { return platform().clock->utcTime(); }

void end(UpdateDialog& d, int answer) {
    KillTimer(d.window, kAnswerTimer);
    d.transfer->close();
    d.ended = true;
    EndDialog(d.window, answer);
}

// The report first, over the dialog, then the dialog ends.
void endWithReport(UpdateDialog& d, int answer, int text, int caption, UINT icon) {
    KillTimer(d.window, kAnswerTimer);
    d.transfer->close();
    d.ended = true;
    messageBox(d.window, text, caption, MB_OK | icon);
    EndDialog(d.window, answer);
}

void failWith(UpdateDialog& d, int text) { endWithReport(d, kAnswerCancel, text, kErrorCaption, MB_ICONERROR); }

void storeCheckBox(HWND dialog) {
    storeReminderChoice(config(), IsDlgButtonChecked(dialog, kReminderCheckBox) == BST_CHECKED);
}

void showItem(HWND dialog, int control, bool shown) {
    HWND item = GetDlgItem(dialog, control);
    if (!item) return;
    ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(item, shown);
}

// Each request has the limit for its first answer; after that the user may cancel.
bool request(UpdateDialog& d, std::string_view path) {
    SetTimer(d.window, kAnswerTimer, kAnswerLimitMs, nullptr);
    return d.server && d.transfer->start(path, *d.server);
}

void onVersionFile(UpdateDialog& d) {
    const std::string text = d.transfer->response().body();
    d.transfer->close();
    recordUpdateCheck(config(), today());
    if (!announcesNewer(text, programVersion())) {
        endWithReport(d, kAnswerNo, kNoUpdates, kInfoCaption, MB_ICONINFORMATION);
        return;
    }
    d.stage = Stage::program;
    if (!request(d, downloadPath())) failWith(d, kNoConnection);
}

void onProgram(UpdateDialog& d) {
    KillTimer(d.window, kAnswerTimer);
    const std::string program = d.transfer->response().body();
    d.transfer->close();
    switch (startDownloadedProgram(program, kUpdatePublisher)) {
    case DownloadOutcome::started:
        end(d, kAnswerYes);
        return;
    case DownloadOutcome::refused:
        failWith(d, kRefusedDownload);
        return;
    case DownloadOutcome::notSaved:
        failWith(d, kDownloadNotStarted);
        return;
    }
}

void onStep(UpdateDialog& d, TransferStep step) {
    if (step == TransferStep::failed) {
        failWith(d, kNoConnection);
    } else if (step == TransferStep::complete) {
        if (d.stage == Stage::versionFile) onVersionFile(d);
        else onProgram(d);
    }
}

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM parameter) {
    setPromptState(dialog, parameter);
    UpdateDialog& d = *stateOf(dialog);
    d.window = dialog;
    d.transfer = std::make_unique<UpdateTransfer>(dialog);
    CheckDlgButton(dialog, kReminderCheckBox, reminderChecked(config()) ? BST_CHECKED : BST_UNCHECKED);
    // Without an update server checking is off: only "Позже" is left.
    if (!d.server) enablePromptItem(dialog, kCheckNowButton, false);
    return TRUE;
}

void checkNow(UpdateDialog& d) {
    if (d.stage != Stage::asking || !d.server) return;
    showItem(d.window, kCheckNowButton, false);
    showItem(d.window, kLaterButton, false);
    showItem(d.window, kCancelButton, true);
    SetFocus(GetDlgItem(d.window, kCancelButton));
    storeCheckBox(d.window);
    d.stage = Stage::versionFile;
    if (!request(d, kVersionFilePath)) failWith(d, kNoConnection);
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    UpdateDialog* d = stateOf(dialog);
    if (!d || d->ended) return FALSE;
    switch (LOWORD(wParam)) {
    case kCheckNowButton:
        checkNow(*d);
        return TRUE;
    case kLaterButton:
        recordUpdateCheck(config(), today());
        storeCheckBox(dialog);
        end(*d, kAnswerNo);
        return TRUE;
    case kCancelButton:   // also Escape and the close button
        end(*d, kAnswerCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR onTimer(HWND dialog, WPARAM timer, LPARAM) {
    UpdateDialog* d = stateOf(dialog);
    if (!d || d->ended || timer != kAnswerTimer) return FALSE;
    failWith(*d, kNoConnection);
    return TRUE;
}

INT_PTR onSocketEvent(HWND dialog, WPARAM wParam, LPARAM lParam) {
    UpdateDialog* d = stateOf(dialog);
    if (!d || d->ended) return TRUE;
    bool answered = false;
    const TransferStep step = d->transfer->onSocketEvent(wParam, lParam, answered);
    // The limit covers only the wait for the first answer of each request.
    if (answered) KillTimer(dialog, kAnswerTimer);
    onStep(*d, step);
    return TRUE;
}

INT_PTR onLookupDone(HWND dialog, WPARAM wParam, LPARAM lParam) {
    UpdateDialog* d = stateOf(dialog);
    if (!d || d->ended) return TRUE;
    onStep(*d, d->transfer->onLookupDone(wParam, lParam));
    return TRUE;
}

INT_PTR onDestroy(HWND dialog, WPARAM, LPARAM) {
    if (UpdateDialog* d = stateOf(dialog); d && d->transfer) d->transfer->close();
    return FALSE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog}, {WM_COMMAND, onCommand},     {WM_TIMER, onTimer},
    {kSocketEvent, onSocketEvent}, {kLookupDone, onLookupDone}, {WM_DESTROY, onDestroy},
};

INT_PTR CALLBACK updateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int runUpdateDialog(HWND owner) {
    UpdateDialog dialog;
    return runPromptDialog(owner, kUpdateDialog, updateProc, reinterpret_cast<LPARAM>(&dialog));
}

}  // namespace selk
