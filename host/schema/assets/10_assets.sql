-- The account-code substitutions of an ERP company, which the fixed-asset product reads from the ERP company
-- that its accounting is integrated with: per operation type, a source account code and the one that replaces
-- it, for a business unit and a branch (-1: all of them).

CREATE TABLE TBLHESKODESLES (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    ISLEMTIPI       VARCHAR(8)   NOT NULL,
    KAYNAKHESKOD    VARCHAR(35)  NOT NULL,
    HEDEFHESKOD     VARCHAR(35)  NOT NULL,
    ISLETME_KODU    SMALLINT     NOT NULL DEFAULT -1,
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT -1,
    CONSTRAINT PK_TBLHESKODESLES PRIMARY KEY (INCKEYNO)
)
GO
