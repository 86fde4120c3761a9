// THataForm, the information form: the steps of a document operation add numbered items to it, and at the end
// the caller asks it to check itself; it opens only when a notice or a warning was collected.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class TXQuery;
class TZQKCall;
} // namespace data

namespace documents {

enum class THataTip : std::uint8_t { htBilgi, htAcik, htIkaz };

// One item; the text holds at most HataAciklamaUzunluk characters.
struct THataKayit {
    std::uint16_t HataKod1 = 0;
    std::uint16_t HataKod2 = 0;
    THataTip HataTip = THataTip::htBilgi;
    QString Aciklama;
};
constexpr int HataAciklamaUzunluk = 200;

class THataForm : public QDialog {
    Q_OBJECT
public:
    // Owner: the window that owns the form; a base form busy with a data import keeps the form from opening.
    explicit THataForm(QWidget* Owner = nullptr);
    ~THataForm() override;

    // Adds one item; with Goster the form then checks itself.
    void Ekle(bool Goster, std::uint16_t HataKod1, std::uint16_t HataKod2, THataTip HataTip, const QString& Aciklama);
    // Adds OKMes as information when OK, else NOKMes as a warning; gives OK.
    bool EkleOK(bool OK, const QString& OKMes, const QString& NOKMes);
    // When not OK first adds the query's (or the call's) last database error; then the texts, when one is given.
    bool EkleOK(bool OK, const data::TXQuery* Q, const QString& OKMes, const QString& NOKMes);
    bool EkleOK(bool OK, data::TZQKCall* Call, const QString& OKMes, const QString& NOKMes);
    // No items: false. A notice or warning among them: the form opens on the first of them and gives true.
    // Information alone: the items are dropped and it gives false.
    bool Kontrol();
    // Drops every item, as closing the form with its OK button does.
    void Temizle();
    // Shows the form modally, unless its owner is a base form that imports data.
    int ShowModal();

    const std::vector<THataKayit>& Hatalar() const { return Liste; }
    int HataIndex() const { return FHataIndex; }

    QLabel* Image;
    QLabel* AciklamaL;
    QLabel* HataKod1_P;
    QLineEdit* HataKod1;
    QLabel* HataKod2_P;
    QLineEdit* hatakod2;
    QLabel* Panel2;
    QLabel* HataNo_L;
    QPushButton* GeriBtn;
    QPushButton* IleriBtn;
    QPushButton* TamamBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddQueryError(const data::TXQuery& Q);
    void ShowItem();
    void SetButtons();
    void GeriBtnClick();
    void IleriBtnClick();
    void TamamBtnClick();

    std::vector<THataKayit> Liste;
    int FHataIndex = 0;
};

} // namespace documents
