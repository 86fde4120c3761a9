// The sample company with the document library's program parameters at hand, and documents made on it.
#pragma once

#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

#include <memory>

namespace documents_test {

class RulesFixture : public transfer_test::CompanyFixture {
protected:
    // Switches a program parameter on, with its value.
    void Set(const char* section, const char* key, const char* value = "")
    {
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key),
                                       QString::fromUtf8(value));
    }
    // A new document of the kind, of this fixture's parameters, numbered and for a customer when they are given.
    std::unique_ptr<documents::TGnlFat> Make(documents::TAltFat kind, const QString& number = {},
                                             const QString& customer = {})
    {
        auto fat = std::make_unique<documents::TGnlFat>(&form, 0, nullptr, false, kind, prm);
        fat->Ust.FatIrs_No = number;
        fat->Ust.Cari.Kod = customer;
        return fat;
    }
    // Appends a line of the stock to the document and gives the line as the document holds it.
    static documents::TGnlKalem& AddLine(documents::TGnlFat& doc, const char* code, double quantity = 0,
                                         std::int32_t key = 0)
    {
        documents::TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        line.STra_GCMIK = quantity;
        line.IncKeyNo = key;
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        return *doc.Kalemler()->SonKalem();
    }

    documents::THataForm form;
    documents::PARAM prm;
};

} // namespace documents_test
