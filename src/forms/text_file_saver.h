// TStringsControler: writes a text, or the lines of a memo or list, to a file; on the web-style desktop into
// the session's web folder, handing the file to the host for download.
#pragma once

#include <QString>

class QWidget;

namespace forms {

class TStringsControler {
public:
    static TStringsControler& Instance();

    // With `forceLocalSave` the lines go to the named file; otherwise to ChangeFileFolderToWeb of it, which is
    // then handed to the host. A control that is neither a memo nor a list writes an empty file. Write errors
    // raise platform::Exception.
    void SaveToFile(const QString& text, const QString& fileName, bool forceLocalSave);
    void SaveToFile(const QWidget& control, const QString& fileName, bool forceLocalSave);
    QString ChangeFileFolderToWeb(const QString& fileName) const;
    void DownloadFile(const QString& fileName) const;
    bool UseWebFolder() const { return useWebFolder_; }

private:
    TStringsControler();
    void Save(const QString& lines, const QString& fileName, bool forceLocalSave);

    bool useWebFolder_;
};

// A form that edits program parameters says so by deriving from this.
class IVorelkParamNotification {
public:
    virtual ~IVorelkParamNotification() = default;
};

// Tells the product's server that a parameter form saved a change; false for other forms and on any failure.
bool ParamChangeNotify(QWidget& form, int modulNo);

} // namespace forms
