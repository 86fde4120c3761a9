-- The system database (VORELK): the companies and their years, exchange rates, custom program parameters,
-- the settings registry and the few shared tables that the new-year copy carries per company.
-- Loaded once into the system database, before any company is created.

CREATE TABLE SIRKETLER30 (
    SIRKET      VARCHAR(30) NOT NULL,     -- company database name, upper case
    SIRKETYILI  INT         NOT NULL DEFAULT 0,
    UNVAN       VARCHAR(100) NULL,
    PZVSIRKET   VARCHAR(30) NULL,         -- the company's stored transfer target
    PZVYIL      INT         NOT NULL DEFAULT 0,
    ISLETME_KODU SMALLINT   NOT NULL DEFAULT 0,
    ACIKLAMA    VARCHAR(100) NULL,
    VERSIYON    VARCHAR(15) NULL DEFAULT '9.0.25',   -- approved version of the company's schema
    KAYITTARIHI DATETIME    NULL,
    CONSTRAINT PK_SIRKETLER30 PRIMARY KEY (SIRKET)
)
GO

-- The run that writes a company now, noted by the run itself beside the application lock it holds on the
-- company's name ('PALSO:' and the name), so that a second run is told who holds it. The lock, not this row,
-- keeps the second run out: a row left by a killed run names a holder that is gone and stops nothing.
CREATE TABLE PALSOKILIT (
    SIRKET      VARCHAR(30)  NOT NULL,
    PROGRAM     VARCHAR(100) NULL,
    KULLANICI   VARCHAR(50)  NULL,
    SUREC       INT          NULL,
    MAKINE      VARCHAR(100) NULL,
    BASLANGIC   DATETIME     NULL,
    CONSTRAINT PK_PALSOKILIT PRIMARY KEY (SIRKET)
)
GO

-- Currencies; SIRA is the currency type number that movements carry (0 is the local currency and has no row).
-- A rate is stored per BIRIM units of the currency.
CREATE TABLE KUR (
    SIRA        SMALLINT    NOT NULL,
    ISIM        VARCHAR(20) NULL,
    KISA_ISIM   VARCHAR(5)  NULL,
    BIRIM       INT         NOT NULL DEFAULT 1,
    CONSTRAINT PK_KUR PRIMARY KEY (SIRA)
)
GO

-- Daily rates of each currency in the old currency.
CREATE TABLE DOVIZ (
    SIRA        SMALLINT    NOT NULL,
    TARIH       DATETIME    NOT NULL,
    DOV_ALIS    DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOV_SATIS   DECIMAL(28,8) NOT NULL DEFAULT 0,
    EFF_ALIS    DECIMAL(28,8) NOT NULL DEFAULT 0,
    EFF_SATIS   DECIMAL(28,8) NOT NULL DEFAULT 0,
    CONSTRAINT PK_DOVIZ PRIMARY KEY (SIRA, TARIH)
)
GO

-- Daily rates in the redenominated currency, read by companies of the years after 2004.
CREATE TABLE YTLDOVIZ (
    SIRA        SMALLINT    NOT NULL,
    TARIH       DATETIME    NOT NULL,
    DOV_ALIS    DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOV_SATIS   DECIMAL(28,8) NOT NULL DEFAULT 0,
    EFF_ALIS    DECIMAL(28,8) NOT NULL DEFAULT 0,
    EFF_SATIS   DECIMAL(28,8) NOT NULL DEFAULT 0,
    CONSTRAINT PK_YTLDOVIZ PRIMARY KEY (SIRA, TARIH)
)
GO

-- Custom program parameters of each product line (PAKETNO).
CREATE TABLE PRGOZELPRM (
    INCKEYNO    INT IDENTITY(1,1) NOT NULL,
    PAKETNO     SMALLINT    NOT NULL DEFAULT 0,
    GRUPKOD     VARCHAR(50) NOT NULL,
    ANAHTAR     VARCHAR(50) NOT NULL,
    DEGER       VARCHAR(254) NULL,
    CONSTRAINT PK_PRGOZELPRM PRIMARY KEY (INCKEYNO)
)
GO
CREATE UNIQUE INDEX PRGOZELPRM_GRUP_ANAHTAR ON PRGOZELPRM (PAKETNO, GRUPKOD, ANAHTAR)
GO

CREATE TABLE VORELKREGISTRY (
    REGKEY       VARCHAR(400) NOT NULL,
    REGNAME      VARCHAR(400) NOT NULL,
    REGSTRVAL    VARCHAR(2000) NULL,
    REGNUMBERVAL DECIMAL(28,8) NULL,
    REGBLOBVAL   VARBINARY(MAX) NULL,
    CONSTRAINT PK_VORELKREGISTRY PRIMARY KEY (REGKEY, REGNAME)
)
GO

CREATE TABLE RAPFORDATA (
    SIRANO      INT IDENTITY(1,1) NOT NULL,
    PRGNO       INT         NOT NULL DEFAULT 0,
    MODULNO     INT         NOT NULL DEFAULT 0,
    SIRKET      VARCHAR(30) NULL,
    RAPORADI    VARCHAR(100) NULL,
    RAPORDATA   VARBINARY(MAX) NULL,
    CONSTRAINT PK_RAPFORDATA PRIMARY KEY (SIRANO)
)
GO

CREATE TABLE TBLEIMZAREG (
    INCKEYNO           INT IDENTITY(1,1) NOT NULL,
    SIRKET             VARCHAR(30) NULL,
    INTEGRATOR         VARCHAR(50) NULL,
    INTEGRATOR_OLDDATA VARCHAR(2000) NULL,
    CONSTRAINT PK_TBLEIMZAREG PRIMARY KEY (INCKEYNO)
)
GO

CREATE TABLE EMAILBASLIK (
    INCKEYNO    INT IDENTITY(1,1) NOT NULL,
    SIRKET      VARCHAR(30) NULL,
    BASLIK      VARCHAR(255) NULL,
    ICERIK      VARCHAR(4000) NULL,
    -- The heading and footer link of the company's mailed pages.
    FIRMAUNVANI VARCHAR(255) NULL,
    LINKADRESI  VARCHAR(255) NULL,
    LINKBASLIGI VARCHAR(255) NULL,
    CONSTRAINT PK_EMAILBASLIK PRIMARY KEY (INCKEYNO)
)
GO

-- The modules and programs of the product, named by the numbers of their messages.
CREATE TABLE MODUL (
    MODUL_NO    SMALLINT    NOT NULL,
    MODUL_AD    INT         NOT NULL DEFAULT 0,
    CONSTRAINT PK_MODUL PRIMARY KEY (MODUL_NO)
)
GO

CREATE TABLE PROGRAM (
    MODUL_NO    SMALLINT    NOT NULL,
    PROGRAM_NO  SMALLINT    NOT NULL,
    PROGRAM_AD  INT         NOT NULL DEFAULT 0,
    CONSTRAINT PK_PROGRAM PRIMARY KEY (MODUL_NO, PROGRAM_NO)
)
GO

-- The folder where a user keeps the saved reports of a company.
CREATE TABLE RAPSVDIR (
    KULL_NO SMALLINT     NOT NULL,
    SIRKET  VARCHAR(30)  NOT NULL,
    DIZIN   VARCHAR(255) NOT NULL,
    CONSTRAINT PK_RAPSVDIR PRIMARY KEY (KULL_NO, SIRKET)
)
GO

-- The calendar's listed days (holidays): overdue times that follow the calendar do not count them.
CREATE TABLE TAKVIMTRA (
    TARIH   DATETIME NOT NULL,
    ACIKLAMA VARCHAR(100) NULL,
    CONSTRAINT PK_TAKVIMTRA PRIMARY KEY (TARIH)
)
GO
