#include "app/update_reminder.h"

#include "config/config_node.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "ui/dialogs/update_dialog.h"
#include "update/reminder_schedule.h"

namespace selk {

bool checkUpdateReminder(HWND owner) {
    if (!updateReminderDue(config(), platform().clock->utcTime())) return false;
    return runUpdateDialog(owner) == kAnswerYes;
}

}  // namespace selk
