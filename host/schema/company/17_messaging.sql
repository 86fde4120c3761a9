-- Mail: the log of every mail sent or refused, the communication consents and the company's personal-data
-- settings that decide whether they are checked.

-- One row per mail handed to the server, or per recipient that the consent check refused.
CREATE TABLE TBLEPOSTALOG (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SUBE_KODU       SMALLINT     NULL,
    TARIH           DATETIME     NULL,
    KAYITYAPANKUL   VARCHAR(35)  NULL,
    KIMDEN          VARCHAR(255) NULL,
    KIME            VARCHAR(4000) NULL,
    KOPYA           VARCHAR(4000) NULL,
    KONU            VARCHAR(1000) NULL,
    MESAJ           VARCHAR(MAX) NULL,
    DOSYALAR        VARCHAR(4000) NULL,
    MODNO           VARCHAR(10)  NULL,
    PRGNO           VARCHAR(10)  NULL,
    GONDERIMDURUM   CHAR(1)      NULL,          -- '1' accepted by the server, '0' not sent
    HATA            VARCHAR(4000) NULL,         -- the server's answer, or why the mail was not sent
    KAYITTARIHI     DATETIME     NULL,
    CONSTRAINT PK_TBLEPOSTALOG PRIMARY KEY (INCKEYNO)
)
GO

-- Consents in force between two dates: 'Y' refuses, whatever other rows of the same address say.
CREATE TABLE ILETISIMGONDERIKONTROL (
    INCKEYNO         INT IDENTITY(1,1) NOT NULL,
    EMAIL_TELNO      VARCHAR(1000) NULL,        -- one or more addresses or numbers, ';'-separated
    IZIN_DURUMU      CHAR(1)      NULL,
    BASLANGIC_TARIHI DATETIME     NULL,
    BITIS_TARIHI     DATETIME     NULL,
    IZIN_TIPI        CHAR(1)      NULL,         -- 'E' e-mail, 'T' telephone
    CONSTRAINT PK_ILETISIMGONDERIKONTROL PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX I_ILETISIMGONDERIKONTROL_TIP ON ILETISIMGONDERIKONTROL (IZIN_TIPI, BITIS_TARIHI)
GO

-- One row: whether mails and SMS are checked against the consents ('E') and whether the sender is warned.
CREATE TABLE KVKKPARAM (
    EPOSTAIZIN      CHAR(1) NULL DEFAULT 'H',
    SMSIZIN         CHAR(1) NULL DEFAULT 'H',
    EPOSTAUYARI     CHAR(1) NULL DEFAULT 'H',
    SMSUYARI        CHAR(1) NULL DEFAULT 'H'
)
GO

-- A customer's contacts and the document kinds each is told of: IslemTipi and SMSIslemTipi hold kind letters
-- ('Z' every kind), EkDosyaIslemTipi the kinds whose filed documents go along as attachments.
CREATE TABLE TBLCARIEMAIL (
    INCKEYNO         INT IDENTITY(1,1) NOT NULL,
    CARI_KOD         VARCHAR(15)  NOT NULL,
    AKTIF            SMALLINT     NULL DEFAULT 1,
    ISLEMTIPI        VARCHAR(30)  NULL,
    SMSISLEMTIPI     VARCHAR(30)  NULL,
    EKDOSYAISLEMTIPI VARCHAR(30)  NULL,
    DIZAYNBILGILERI  VARCHAR(MAX) NULL,
    EMAIL            VARCHAR(1000) NULL,
    CCMAIL           VARCHAR(1000) NULL,
    CEPTEL           VARCHAR(100) NULL,
    YETKILIKISI      VARCHAR(100) NULL,
    CONSTRAINT PK_TBLCARIEMAIL PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX I_TBLCARIEMAIL_CARI ON TBLCARIEMAIL (CARI_KOD)
GO

-- The users told of an internal event, as ';'-separated user numbers.
CREATE TABLE TBLKULEMAIL (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    ISLEMTIPI       VARCHAR(5)   NOT NULL,
    EMAILKULID      VARCHAR(1000) NULL,
    CCMAILKULID     VARCHAR(1000) NULL,
    SMSKULID        VARCHAR(1000) NULL,
    CONSTRAINT PK_TBLKULEMAIL PRIMARY KEY (INCKEYNO)
)
GO

-- The mail designs that a contact's design file names, by kind (the print object's design kind) and name.
CREATE TABLE TBLEPOSTADIZAYNSABIT (
    DIZAYNNO        INT          NOT NULL,
    DIZAYNTIPI      INT          NOT NULL,
    DZNADI          VARCHAR(50)  NOT NULL,
    DZNACIK         VARCHAR(100) NULL,
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLEPOSTADIZAYNSABIT PRIMARY KEY (DIZAYNNO)
)
GO
CREATE INDEX I_TBLEPOSTADIZAYNSABIT_AD ON TBLEPOSTADIZAYNSABIT (DIZAYNTIPI, DZNADI)
GO

-- The print designs: a visual design (GRSDZN 'E') makes a file rather than a page.
CREATE TABLE TBLDIZAYNSABIT (
    DIZAYNNO        INT          NOT NULL,
    DIZAYNTIPI      INT          NULL,
    DZNADI          VARCHAR(50)  NULL,
    DZNACIK         VARCHAR(100) NULL,
    GRSDZN          CHAR(1)      NULL DEFAULT 'H',
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLDIZAYNSABIT PRIMARY KEY (DIZAYNNO)
)
GO
