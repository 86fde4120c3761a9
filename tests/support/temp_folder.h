// A temporary folder that a test owns and that is removed with it.
#pragma once

#include <QDir>
#include <QTemporaryDir>

namespace testing_support {

class TempFolder {
public:
    TempFolder() = default;
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace testing_support
