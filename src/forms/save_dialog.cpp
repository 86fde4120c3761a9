/*
 * Runs the save dialog modally and, when a control session exists, brackets it with an opening and
 * a closing notice.
 */
#include "forms/save_dialog.h"

#include "forms/control_session.h"

namespace forms {

TSaveDialog::TSaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
}

bool TSaveDialog::Execute()
{
    const ControlSession& session = CurrentControlSession();
    if (!session.Exists())
        return exec() == QDialog::Accepted;
    session.NotifyMainFormModal(true);
    // The destructor sends the closing notice on return and on an exception alike.
    struct Closed {
        const ControlSession& session;
        ~Closed() { session.NotifyMainFormModal(false); }
    } closed{session};
    return exec() == QDialog::Accepted;
}

} // namespace forms
