/*
 * Answers a menu either through the platform prompt or, when a test answer is set in the shared
 * static, through that function; both paths emit aboutToShow before and aboutToHide after.
 */
#include "reports/settings/PopupMenu.h"
#include "platform/Prompt.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {
std::function<QAction*(QMenu&)>& Answer()
{
    static std::function<QAction*(QMenu&)> answer;
    return answer;
}
}  // namespace

void SetPopupMenuAnswer(std::function<QAction*(QMenu&)> answer) { Answer() = std::move(answer); }

QAction* ShowPopupMenu(QMenu& menu)
{
    if (!Answer()) {
        Q_EMIT menu.aboutToShow();
        QAction* chosen = ::PopupMenu(menu);  // through the prompt seam
        Q_EMIT menu.aboutToHide();
        return chosen;
    }
    Q_EMIT menu.aboutToShow();
    QAction* chosen = Answer()(menu);
    // A disabled or null choice reads as a dismissal.
    if (chosen && chosen->isEnabled())
        chosen->trigger();
    else
        chosen = nullptr;
    Q_EMIT menu.aboutToHide();
    return chosen;
}
