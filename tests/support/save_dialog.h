// Answers the next file dialog as a user does: picks a kind by its pattern, types the name and accepts.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace testing_support {

// To be called just before the command that opens the dialog; `pattern` ends the chosen filter ("(*.txt)").
inline void AnswerSaveDialog(const QString& pattern, const QString& file)
{
    QTimer::singleShot(0, [pattern, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        for (const QString& filter : dialog->nameFilters())
            if (filter.endsWith(pattern))
                dialog->selectNameFilter(filter);
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

} // namespace testing_support
