// The e-mail design file of a customer's contact (its DIZAYNBILGILERI): per document kind whether the contact
// gets a designed mail, which design, whether the user is asked for it each time and whether the body travels
// as an attached file; the look-up of a contact's entry for a kind and the choice of the design number.
#pragma once

#include "messaging/eposta.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <cstdint>
#include <memory>

namespace data {
class TXQuery;
}

namespace messaging {

// One document kind of a contact. The node keeps its document alive.
class TXMLMODULType {
public:
    TXMLMODULType(std::shared_ptr<QDomDocument> Document, QDomElement Element);

    QString EPOSTADIZAYN() const { return Child("EPOSTADIZAYN"); }
    QString TIP() const { return Child("TIP"); }
    QString DZNKOD() const { return Child("DZNKOD"); }
    QString SORULSUN() const { return Child("SORULSUN"); }
    // "H" when the element is missing.
    QString EKOLARAKGONDERILSIN() const;
    void SetEPOSTADIZAYN(const QString& Value) { SetChild("EPOSTADIZAYN", Value); }
    void SetTIP(const QString& Value) { SetChild("TIP", Value); }
    void SetDZNKOD(const QString& Value) { SetChild("DZNKOD", Value); }
    void SetSORULSUN(const QString& Value) { SetChild("SORULSUN", Value); }
    // Does nothing when the element is missing.
    void SetEKOLARAKGONDERILSIN(const QString& Value);

    const QDomElement& Element() const { return FElement; }

private:
    QString Child(const char* Name) const;
    void SetChild(const char* Name, const QString& Value);

    std::shared_ptr<QDomDocument> FDocument;
    QDomElement FElement;
};
using IXMLMODULType = std::shared_ptr<TXMLMODULType>;

// The list of MODUL items.
class TXMLMODULBILGILERIType {
public:
    TXMLMODULBILGILERIType(std::shared_ptr<QDomDocument> Document, QDomElement Element);

    int Count() const;
    // Null for an index outside the list.
    IXMLMODULType MODUL(int Index) const;
    IXMLMODULType Add();
    // A new item at Index (at the end when Index is past it).
    IXMLMODULType Insert(int Index);
    void Clear();
    void Delete(int Index);
    // The index the item had, -1 when it is not in the list.
    int Remove(const IXMLMODULType& Item);

private:
    std::shared_ptr<QDomDocument> FDocument;
    QDomElement FElement;
};
using IXMLMODULBILGILERIType = std::shared_ptr<TXMLMODULBILGILERIType>;

// The document element EPOSTADIZAYNBILGILERI.
class TXMLEPOSTADIZAYNBILGILERIType {
public:
    explicit TXMLEPOSTADIZAYNBILGILERIType(std::shared_ptr<QDomDocument> Document);

    // The list, made when the file has none.
    IXMLMODULBILGILERIType MODULBILGILERI() const;
    // The file's text.
    QString XML() const;

private:
    std::shared_ptr<QDomDocument> FDocument;
};
using IXMLEPOSTADIZAYNBILGILERIType = std::shared_ptr<TXMLEPOSTADIZAYNBILGILERIType>;

// Parses the text; a text that is not well-formed raises the parser's error.
IXMLEPOSTADIZAYNBILGILERIType EPostaDizaynBilgileriYukle(const QString& XMLText);
// A new, empty design file.
IXMLEPOSTADIZAYNBILGILERIType YeniEPostaDizaynBilgileri();

// The contact's entry for the kind: the first MODUL whose TIP is the kind's letter, compared exactly; null when
// there is none (an empty text has none).
void EPostaDizaynModulBul(TDisIslemTipi DisIslemTipi, const QString& DizaynBilgileri, IXMLMODULType& Modul);

// Whether a design of the kind and name exists; the query stays open on it (DIZAYNNO, DZNACIK).
bool EPostaDizaynBul(data::TXQuery& Query, std::int32_t ModulId, const QString& DizaynAdi);

// The design number to use for the kind, -1 for none: the entry's design when the user is not to be asked (a
// name that no longer exists is said so and gives -1), else what the user chooses in the chooser.
std::int32_t EPostaDizaynSec(std::int32_t ModulId, const IXMLMODULType& Modul);

} // namespace messaging
