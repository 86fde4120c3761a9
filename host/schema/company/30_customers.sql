-- Customers and suppliers: their cards, movements, sub-accounts, special-account closings, salespeople
-- and the planning rows of stock and customer pairs.

CREATE TABLE TBLCASABIT (
    CARI_KOD        VARCHAR(15) NOT NULL,
    CARI_ISIM       VARCHAR(100) NULL,
    CARI_TIP        CHAR(1)     NULL,               -- 'A' buyer, 'S' seller
    M_KOD           VARCHAR(35) NULL,               -- the customer's ledger account
    GRUP_KODU       VARCHAR(8)  NULL,
    RAPOR_KODU1     VARCHAR(8)  NULL,
    CM_BORCT        DECIMAL(28,8) NOT NULL DEFAULT 0,   -- kept by the movement triggers
    CM_ALACT        DECIMAL(28,8) NOT NULL DEFAULT 0,
    HESAPTUTMASEKLI CHAR(1)     NULL DEFAULT 'B',   -- 'K' kept by open items, aged first in first out
    DOVIZLIMI       CHAR(1)     NULL DEFAULT 'H',
    DOVIZ_TIPI      SMALLINT    NOT NULL DEFAULT 0,
    FIYATGRUBU      VARCHAR(8)  NULL,
    PLASIYER_KODU   VARCHAR(8)  NULL,
    VADE_GUNU       SMALLINT    NOT NULL DEFAULT 0,
    VERGI_NUMARASI  VARCHAR(15) NULL,
    RISK_SINIRI     DECIMAL(28,8) NOT NULL DEFAULT 0,
    TEMINATI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    CARISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    CCRISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    SARISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    SCRISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    AGIRLIK_ISK     DECIMAL(28,8) NOT NULL DEFAULT 0,
    CARI_IL         VARCHAR(20) NULL,
    C_YEDEK1        CHAR(1)     NULL,
    I_YEDEK1        INT         NOT NULL DEFAULT 0,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    ISLETME_KODU    SMALLINT    NOT NULL DEFAULT 0,
    KAYITYAPANKUL   VARCHAR(35) NULL,
    KAYITTARIHI     DATETIME    NULL,
    DUZELTMEYAPANKUL VARCHAR(35) NULL,
    DUZELTMETARIHI  DATETIME    NULL,
    CARI_TEL        VARCHAR(20) NULL,
    CARI_ADRES      VARCHAR(100) NULL,
    CARI_ILCE       VARCHAR(15) NULL,
    VERGI_DAIRESI   VARCHAR(50) NULL,
    FAX             VARCHAR(20) NULL,
    POSTAKODU       VARCHAR(8)  NULL,
    ULKE_KODU       VARCHAR(4)  NULL,
    RAPOR_KODU2     VARCHAR(8)  NULL,
    RAPOR_KODU3     VARCHAR(8)  NULL,
    RAPOR_KODU4     VARCHAR(8)  NULL,
    RAPOR_KODU5     VARCHAR(8)  NULL,
    DETAY_KODU      SMALLINT    NOT NULL DEFAULT 0,
    NAKLIYE_KATSAYISI DECIMAL(28,8) NOT NULL DEFAULT 0,
    CM_RAP_TARIH    DATETIME    NULL,
    KOSULKODU       VARCHAR(8)  NULL,               -- the sales condition
    ISKONTO_ORANI   DECIMAL(28,8) NOT NULL DEFAULT 0,
    LISTE_FIATI     SMALLINT    NOT NULL DEFAULT 0,
    ACIK1           VARCHAR(50) NULL,
    ACIK2           VARCHAR(50) NULL,
    ACIK3           VARCHAR(50) NULL,
    DOVIZ_TURU      SMALLINT    NOT NULL DEFAULT 0,
    UPDATE_KODU     CHAR(1)     NULL,
    C_YEDEK2        CHAR(1)     NULL,               -- 'H' (or blank): projects are kept per line
    LOKALDEPO       SMALLINT    NOT NULL DEFAULT 0,
    KURFARKIBORC    VARCHAR(35) NULL,               -- the exchange-difference accounts
    KURFARKIALAC    VARCHAR(35) NULL,
    MUSTERIBAZIKDV  CHAR(1)     NULL,               -- 'E': VAT rates per customer
    ODEKOD          VARCHAR(8)  NULL,               -- the payment plan
    CONSTRAINT PK_TBLCASABIT PRIMARY KEY (CARI_KOD)
)
GO

-- Customer movements. HKA is the kind ('A' for every ordinary movement), HAREKET_TURU the movement type.
-- B_YEDEK1 1 marks the rows that the year-end transfer wrote; ENT_REF_KEY links a row to its document.
CREATE TABLE TBLCAHAR (
    INC_KEY_NUMBER  INT IDENTITY(1,1) NOT NULL,
    CARI_KOD        VARCHAR(15) NOT NULL,
    TARIH           DATETIME    NULL,
    VADE_TARIHI     DATETIME    NULL,
    BELGE_NO        VARCHAR(15) NULL,
    ACIKLAMA        VARCHAR(50) NULL,
    HKA             CHAR(1)     NULL DEFAULT 'A',
    BORC            DECIMAL(28,8) NOT NULL DEFAULT 0,
    ALACAK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KAPATILMIS_TUTAR DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOVIZ_TURU      SMALLINT    NOT NULL DEFAULT 0,
    DOVIZ_TUTAR     DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIRMA_DOVIZ_TIPI SMALLINT   NOT NULL DEFAULT 0,
    FIRMA_DOVIZ_TUTARI DECIMAL(28,8) NOT NULL DEFAULT 0,
    RAPOR_KODU      CHAR(1)     NULL,
    RAPOR_KODU2     VARCHAR(15) NULL,
    F9SC            CHAR(1)     NULL,
    HAREKET_TURU    CHAR(1)     NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    PLASIYER_KODU   VARCHAR(8)  NULL,
    ENT_REF_KEY     VARCHAR(50) NULL,
    PROJE_KODU      VARCHAR(15) NULL,
    BAGLANTI_NO     INT         NOT NULL DEFAULT 0,
    ONAYTIPI        CHAR(1)     NULL DEFAULT 'A',
    ONAYNUM         INT         NOT NULL DEFAULT 0,
    B_YEDEK1        SMALLINT    NOT NULL DEFAULT 0,
    F_YEDEK1        DECIMAL(28,8) NOT NULL DEFAULT 0,   -- loyalty points
    F_YEDEK2        DECIMAL(28,8) NOT NULL DEFAULT 0,
    I_YEDEK1        INT         NOT NULL DEFAULT 0,
    KAYITYAPANKUL   VARCHAR(35) NULL,
    KAYITTARIHI     DATETIME    NULL,
    CONSTRAINT PK_TBLCAHAR PRIMARY KEY (INC_KEY_NUMBER)
)
GO
CREATE INDEX TBLCAHAR_CARI ON TBLCAHAR (CARI_KOD, TARIH)
GO
CREATE INDEX TBLCAHAR_REF ON TBLCAHAR (ENT_REF_KEY)
GO

-- Sub-accounts of a customer (TIP 1, 2 and 4 are carried with their main account).
CREATE TABLE TBLCARIALTKOD (
    CARI_KOD        VARCHAR(15) NOT NULL,
    CALTKOD         VARCHAR(15) NOT NULL,
    TIP             SMALLINT    NOT NULL DEFAULT 1,
    CONSTRAINT PK_TBLCARIALTKOD PRIMARY KEY (CARI_KOD, CALTKOD)
)
GO

-- Special-account closings: a debit movement closed by a credit movement for an amount.
CREATE TABLE TBLOZELHESAP (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    CARI_KOD        VARCHAR(15) NULL,
    BORCNO          INT         NOT NULL,
    ALACAKNO        INT         NOT NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    TARIH           DATETIME    NULL,
    CONSTRAINT PK_TBLOZELHESAP PRIMARY KEY (INCKEYNO)
)
GO

CREATE TABLE TBLCARIPLASIYER (
    PLASIYER_KODU   VARCHAR(8)  NOT NULL,
    PLASIYER_ACIKLAMA VARCHAR(50) NULL,
    CONSTRAINT PK_TBLCARIPLASIYER PRIMARY KEY (PLASIYER_KODU)
)
GO

-- Planning rows: a stock row, a customer row or a stock-customer row, from a start date, per branch (-1 all).
CREATE TABLE TBLCARISTOK (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    STOK_KODU       VARCHAR(35) NULL,
    CARI_KOD        VARCHAR(15) NULL,
    YAPKOD          VARCHAR(15) NULL,
    BASTAR          DATETIME    NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT -1,
    MIKTAR          DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIYAT           DECIMAL(28,8) NOT NULL DEFAULT 0,
    SATISKDVORANI   DECIMAL(28,8) NOT NULL DEFAULT 0,   -- the VAT rates of the pair, the customer or the stock
    ALISKDVORANI    DECIMAL(28,8) NOT NULL DEFAULT 0,   -- (an empty code means any); 0 sets none
    REZERV_BAK_TAKIP CHAR(1)    NULL,                   -- 'E': orders of the stock may not exceed their reservation
    CONSTRAINT PK_TBLCARISTOK PRIMARY KEY (INCKEYNO)
)
GO

-- A customer card entered without the user who recorded it takes the login's name; the master-data copies switch
-- this off, so that copied cards keep their own.
CREATE TRIGGER ZQT_CASABITI ON TBLCASABIT AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON
    UPDATE TBLCASABIT SET KAYITYAPANKUL = SYSTEM_USER
    FROM TBLCASABIT INNER JOIN inserted I ON (I.CARI_KOD = TBLCASABIT.CARI_KOD)
    WHERE TBLCASABIT.KAYITYAPANKUL IS NULL
END
GO

-- Further customer data that the master-data copy carries whole (no identity columns: copied by SELECT *).
CREATE TABLE TBLCASABITEK (
    CARI_KOD        VARCHAR(15) NOT NULL,
    RISK_LIMITI     DECIMAL(28,8) NOT NULL DEFAULT 0,
    SALES_VOLUME    DECIMAL(28,8) NOT NULL DEFAULT 0,
    PRIM            DECIMAL(28,8) NOT NULL DEFAULT 0,
    EMAIL           VARCHAR(100) NULL,
    KULL1N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL2N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL3N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL4N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL5N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL6N          DECIMAL(28,8) NOT NULL DEFAULT 0,
    KULL1S          VARCHAR(35) NULL,
    KULL2S          VARCHAR(35) NULL,
    KULL3S          VARCHAR(35) NULL,
    KULL4S          VARCHAR(35) NULL,
    KULL5S          VARCHAR(35) NULL,
    KULL6S          VARCHAR(35) NULL,
    KULL7S          VARCHAR(35) NULL,
    KULL8S          VARCHAR(35) NULL,
    TCKIMLIKNO      VARCHAR(15) NULL,
    CONSTRAINT PK_TBLCASABITEK PRIMARY KEY (CARI_KOD)
)
GO
-- The barcodes of customer cards; a barcode finds its customer where a code is asked for.
CREATE TABLE TBLCARIBARKOD (
    BARKOD          VARCHAR(35) NOT NULL,
    CARI_KOD        VARCHAR(15) NOT NULL,
    CONSTRAINT PK_TBLCARIBARKOD PRIMARY KEY (BARKOD)
)
GO
-- The registered users of the e-invoice service (VRNCARI the customer, EFATVERGI the tax number, PROFILEID 1 a
-- commercial profile) and of the e-despatch service, from their registration dates.
CREATE TABLE TBLEFATCARIEKR (
    VRNCARI         VARCHAR(15) NOT NULL,
    EFATVERGI       VARCHAR(15) NULL,
    EFATTARIH       DATETIME    NULL,
    PROFILEID       SMALLINT    NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLEFATCARIEKR PRIMARY KEY (VRNCARI)
)
GO
CREATE TABLE TBLEIRSCARIEKR (
    VRNCARI         VARCHAR(15) NOT NULL,
    EFATVERGI       VARCHAR(15) NULL,
    EFATTARIH       DATETIME    NULL,
    CONSTRAINT PK_TBLEIRSCARIEKR PRIMARY KEY (VRNCARI)
)
GO

CREATE TABLE TBLCARIMEKTUP (
    CARI_KOD        VARCHAR(15) NOT NULL,
    MEKTUP          VARCHAR(4000) NULL,
    CONSTRAINT PK_TBLCARIMEKTUP PRIMARY KEY (CARI_KOD)
)
GO

CREATE TABLE TBLCRMCASABIT (
    CARI_KODU       VARCHAR(15) NOT NULL,
    SEKTOR          VARCHAR(30) NULL,
    CONSTRAINT PK_TBLCRMCASABIT PRIMARY KEY (CARI_KODU)
)
GO

-- Addresses of cards; KODTIPI 1 is a customer.
CREATE TABLE TBLADRESMAS (
    KODTIPI         SMALLINT    NOT NULL,
    KOD             VARCHAR(35) NOT NULL,
    ADRES           VARCHAR(200) NULL,
    IL              VARCHAR(20) NULL,
    CONSTRAINT PK_TBLADRESMAS PRIMARY KEY (KODTIPI, KOD)
)
GO

CREATE TABLE TBLCABNKSABIT (
    CARIKODU        VARCHAR(15) NOT NULL,
    BANKAKODU       VARCHAR(8)  NULL,
    SUBEKODU        VARCHAR(8)  NULL,
    BANKAHESNO      VARCHAR(30) NULL,
    IBANNO          VARCHAR(34) NULL
)
GO


-- Collections from customers: one row per instalment, the rows of one collection sharing an integration key.
CREATE TABLE TBLTAHSILAT (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SUBE_KODU       SMALLINT      NOT NULL DEFAULT 0,
    CARI_KOD        VARCHAR(15)   NULL,
    BELGE_NO        VARCHAR(15)   NULL,
    TARIH           DATETIME      NULL,
    ENTEGREFKEY     VARCHAR(50)   NULL,
    SOZKODU         VARCHAR(35)   NULL,             -- the card or instalment contract
    TAKSITSAY       SMALLINT      NULL,
    VADETARIHI      DATETIME      NULL,
    DOVTIP          SMALLINT      NULL,
    DOVTUTAR        DECIMAL(28,8) NULL,
    TUTAR           DECIMAL(28,8) NULL,
    PROJE_KODU      VARCHAR(25)   NULL,
    PLASIYER_KODU   VARCHAR(8)    NULL,
    REFERANS_KODU   VARCHAR(15)   NULL,
    ACIKLAMA        VARCHAR(100)  NULL,
    KUR             DECIMAL(28,8) NULL,
    KARTNO          VARCHAR(100)  NULL,             -- the card number, only in its encrypted form
    KRTSOZMASINCKEYNO INT         NULL,             -- the card contract and its detail row
    KRTSOZTRAINCKEYNO INT         NULL,
    CRAPKOD1        VARCHAR(15)   NULL,
    CRAPKOD2        VARCHAR(15)   NULL,
    CARIDOVTUTAR    DECIMAL(28,8) NULL,             -- the amount in the customer's currency
    CARIDOVTIP      SMALLINT      NULL,
    KASA_KOD        VARCHAR(8)    NULL,             -- the row's own cash box; empty: the document's
    UPDATE_KODU     CHAR(1)       NULL,             -- NULL once the row is posted
    KAYITYAPANKUL   VARCHAR(12)   NULL,
    KAYITTARIHI     DATETIME      NULL,
    CONSTRAINT PK_TBLTAHSILAT PRIMARY KEY (INCKEYNO)
)
GO

CREATE INDEX IX_TBLTAHSILAT_ENTEGREFKEY ON TBLTAHSILAT (ENTEGREFKEY)
GO
-- The rows of customers' payment plans (ODEKOD), in order: the kind of due date (0 the document's day of each
-- month, 1 the previous due date plus GUN days, 2 day GUN of the month, 3 the month's end I_YEDEK1 months on, 4 the
-- same plus GUN days, 5 the document's payment days) and the percentage of the total.
CREATE TABLE TBLCAODETRA (
    ODEKOD          VARCHAR(8)  NOT NULL,
    SIRANO          SMALLINT    NOT NULL,
    VADETIPI        SMALLINT    NOT NULL DEFAULT 0,
    GUN             SMALLINT    NOT NULL DEFAULT 0,
    ORAN            DECIMAL(28,8) NOT NULL DEFAULT 0,
    I_YEDEK1        INT         NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLCAODETRA PRIMARY KEY (ODEKOD, SIRANO)
)
GO

-- The risk rules of a customer: per kind (order, waybill, invoice) how its risk is treated (1 and 3: not
-- checked, 2: extra due days under the limit, else the limit holds), the share at which its open waybills
-- count, its limit, its guarantee and the risk figures kept per kind, and the approval letter of the row under
-- the workflow system.
CREATE TABLE TBLCARISK (
    CARIKOD         VARCHAR(15)   NOT NULL,
    SIPRISKDAVRAN   SMALLINT      NOT NULL DEFAULT 0,
    IRSRISKDAVRAN   SMALLINT      NOT NULL DEFAULT 0,
    FATRISKDAVRAN   SMALLINT      NOT NULL DEFAULT 0,
    IRSRISKO        DECIMAL(28,8) NOT NULL DEFAULT 0,
    RISKLIMITI      DECIMAL(28,8) NOT NULL DEFAULT 0,
    TEMINATI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    CARISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    CCRISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    SARISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    SCRISK          DECIMAL(28,8) NOT NULL DEFAULT 0,
    IRSRISK         DECIMAL(28,8) NOT NULL DEFAULT 0,
    SIPRISK         DECIMAL(28,8) NOT NULL DEFAULT 0,
    ONAYTIPI        CHAR(1)       NULL,
    CONSTRAINT PK_TBLCARISK PRIMARY KEY (CARIKOD)
)
GO

-- The CRM code of a program user.
CREATE TABLE TBLCRMKULLANP (
    KULLANICI_NO    INT           NOT NULL,
    CRMKULKOD       VARCHAR(15)   NULL,
    CONSTRAINT PK_TBLCRMKULLANP PRIMARY KEY (KULLANICI_NO)
)
GO

-- CRM leads and opportunities, as far as the new year's copy asks: a closed one goes with its activities.
CREATE TABLE TBLCRMADAY (
    ADAYKOD         VARCHAR(15)   NOT NULL,
    KAPANISTARIHI   DATETIME      NULL,
    SATISDEGER      DECIMAL(28,8) NULL,
    CONSTRAINT PK_TBLCRMADAY PRIMARY KEY (ADAYKOD)
)
GO

CREATE TABLE TBLCRMFIRSAT (
    FIRSATKOD       VARCHAR(15)   NOT NULL,
    ADAYKOD         VARCHAR(15)   NULL,
    KAPANISTARIHI   DATETIME      NULL,
    SATISDEGER      DECIMAL(28,8) NULL,
    CONSTRAINT PK_TBLCRMFIRSAT PRIMARY KEY (FIRSATKOD)
)
GO

-- CRM sales activities; a saved order or invoice keeps one under a code made of its number. SATAKTYAPILAN
-- says for what the activity was done ('C' a customer, 'A' a lead, 'F' an opportunity), SATAKTYAPILANKOD
-- names the lead or opportunity.
CREATE TABLE TBLCRMSATAKT (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SATAKTKOD       VARCHAR(50)   NOT NULL,
    SATAKTISIM      VARCHAR(100)  NULL,
    CARI_KOD        VARCHAR(15)   NULL,
    SATAKTYAPILAN   CHAR(1)       NULL,
    SATAKTYAPILANKOD VARCHAR(15)  NULL,
    SATAKTTIPKOD    VARCHAR(15)   NULL,
    ACIKLAMA        VARCHAR(255)  NULL,
    DURUM           CHAR(1)       NULL,
    CRMKULKOD       VARCHAR(15)   NULL,
    KAYITTARIH      DATETIME      NULL,
    AKTTARIH        DATETIME      NULL,
    KAYITTARIHI     DATETIME      NULL,
    KAYITYAPANKUL   VARCHAR(12)   NULL,
    SUBE_KODU       SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLCRMSATAKT PRIMARY KEY (INCKEYNO)
)
GO

CREATE INDEX TBLCRMSATAKT_KOD ON TBLCRMSATAKT (SATAKTKOD, SATAKTTIPKOD)
GO
