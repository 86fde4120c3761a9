// The session's running module and program, switched to a document kind's own for the length of a copy or a
// save and put back however it ends.
#pragma once

#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "documents/lines/document_kinds.h"

#include <cstdint>

namespace documents {

class KindProgramScope {
public:
    // Switched only while the session runs the document engine's own module; the rights of the copy or save
    // are then those of the new kind's program.
    explicit KindProgramScope(TAltFat Kind) : session_(core::CurrentSession())
    {
        if (!session_)
            return;
        modul_ = session_->Vorelk_Modul();
        program_ = session_->Vorelk_Program();
        if (modul_ == static_cast<std::int16_t>(core::Module::Fatura))
            BelgeModulProgramAyarla(Kind);
    }
    ~KindProgramScope()
    {
        if (!session_)
            return;
        session_->SetVorelk_Modul(modul_);
        session_->SetVorelk_Program(program_);
    }
    KindProgramScope(const KindProgramScope&) = delete;
    KindProgramScope& operator=(const KindProgramScope&) = delete;

private:
    core::TBasisClass* session_;
    std::int16_t modul_ = 0;
    std::int16_t program_ = 0;
};

} // namespace documents
