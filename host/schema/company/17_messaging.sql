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

-- Approval paths: the path, its steps (users in the order they approve; 255 is the path's administrator), the
-- operator rules that say whom a step delegates to and who is mailed, and one row per user and step of every
-- approval under way.
CREATE TABLE TBLWORKPATH (
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    PATHKODU        VARCHAR(25)  NOT NULL,
    ACIKLAMA        VARCHAR(100) NULL,
    DZNKOD          INT          NULL,
    GONDERIMSEKLI   SMALLINT     NULL,          -- 0 mail every step's users, 1 only the top step's
    C_YEDEK1        CHAR(1)      NULL,          -- 'E': mail is on for the path
    CONSTRAINT PK_TBLWORKPATH PRIMARY KEY (SUBE_KODU, PATHKODU)
)
GO

CREATE TABLE TBLWORKPATHTRA (
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    PATHKODU        VARCHAR(25)  NOT NULL,
    KULLANICINO     INT          NOT NULL,
    SIRA            SMALLINT     NOT NULL,      -- several users may share a step
    SURE            INT          NULL,          -- minutes until the step is overdue, 0 never
    TAKVIMEBAKILSIN CHAR(1)      NULL,          -- 'E': the calendar's listed days do not count
    OVERDUETIPI     CHAR(1)      NULL,          -- 'Y': an overdue step goes to the administrator
    C_YEDEK1        CHAR(1)      NULL,          -- 'E': the administrator's step
    CONSTRAINT PK_TBLWORKPATHTRA PRIMARY KEY (SUBE_KODU, PATHKODU, KULLANICINO)
)
GO

-- DELEGATIONTYPE and EMAILTYPE hold the ordinal of their kind minus one; MASUSERCODE -1 is the whole path's rule.
CREATE TABLE TBLWORKPATHOPERATOR (
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    MASPATHCODE     VARCHAR(25)  NOT NULL,
    MASUSERCODE     INT          NOT NULL,
    STATUS          CHAR(1)      NOT NULL,      -- 'O' approving, 'R' rejecting
    DELEGATIONTYPE  SMALLINT     NULL,
    DELEGATEDUSER   INT          NULL,
    EMAIL           CHAR(1)      NULL,
    EMAILTYPE       SMALLINT     NULL,
    EMAILRECEIVER   INT          NULL,
    EMAILDESIGN     CHAR(1)      NULL,
    EMAILDESIGNID   VARCHAR(50)  NULL,
    CONSTRAINT PK_TBLWORKPATHOPERATOR PRIMARY KEY (SUBE_KODU, MASPATHCODE, MASUSERCODE, STATUS)
)
GO

-- DURUMU: 'B' pending, 'O' approved, 'R' rejected, 'G' overdue and passed on, 'S' record deleted, 'N' none,
-- 'I' approved with a signature, 'M' handed back after the path changed.
CREATE TABLE TBLWORKFLOWTRA (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SUBE_KODU       SMALLINT     NOT NULL DEFAULT 0,
    PATHKODU        VARCHAR(25)  NULL,
    ONAYNUMARASI    INT          NULL,          -- the key of the approval's first row
    MODULNO         INT          NULL,
    PROGRAMNO       INT          NULL,
    DURUMU          CHAR(1)      NULL,
    GIRISZAMANI     DATETIME     NULL,
    CIKISZAMANI     DATETIME     NULL,
    ACIKLAMA        VARCHAR(1000) NULL,
    KULLANICINO     INT          NULL,
    KAPKULLANICINO  INT          NULL,
    DBOPTYPE        CHAR(1)      NULL,          -- 'I' new record, 'U' changed record
    ILKACIKLAMA     VARCHAR(1000) NULL,
    ONCEKIINCKEYNO  INT          NULL,          -- the row of the step before, 0 for the first
    WFONTABLES      VARCHAR(1000) NULL,         -- the record tables whose approval letter follows the approval
    S_YEDEK1        VARCHAR(100) NULL,
    S_YEDEK2        VARCHAR(100) NULL,
    CONSTRAINT PK_TBLWORKFLOWTRA PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX I_TBLWORKFLOWTRA_ONAY ON TBLWORKFLOWTRA (ONAYNUMARASI, DURUMU)
GO

-- SMS: one row per sending, one per message (DURUM 0 stored, 1 accepted, later the delivery status) and one per
-- answer of the service.
CREATE TABLE TBLSMSMAS (
    INCKEYNO          INT IDENTITY(1,1) NOT NULL,
    SUBE_KODU         SMALLINT     NULL,
    VRNSESSIONID      VARCHAR(50)  NULL,
    DURUM             SMALLINT     NULL,
    GONDERILECEKTARIH DATETIME     NULL,
    SONTARIH          DATETIME     NULL,
    GONDEREN          VARCHAR(50)  NULL,
    PACKAGEUSERNAME   VARCHAR(50)  NULL,
    REFERANS          VARCHAR(4000) NULL,
    GONDERILDIGITARIH DATETIME     NULL,
    YEDEK9            VARCHAR(100) NULL,        -- the service's session
    CONSTRAINT PK_TBLSMSMAS PRIMARY KEY (INCKEYNO)
)
GO

CREATE TABLE TBLSMSTRA (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SUBE_KODU       SMALLINT     NULL,
    MASINCKEYNO     INT          NULL,
    MESAJ           NVARCHAR(2000) NULL,
    KOD             VARCHAR(50)  NULL,
    ISIM            VARCHAR(50)  NULL,
    TELNO           VARCHAR(35)  NULL,
    DURUM           SMALLINT     NULL,
    SIRANO          INT          NULL,
    C_YEDEK1        CHAR(1)      NULL,
    ILETILMETARIHI  VARCHAR(30)  NULL,
    CONSTRAINT PK_TBLSMSTRA PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX I_TBLSMSTRA_MAS ON TBLSMSTRA (MASINCKEYNO)
GO

CREATE TABLE TBLSMSLOG (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    TRAINCKEYNO     INT          NULL,
    ERRORCODE       VARCHAR(20)  NULL,
    RESPMESSAGE     VARCHAR(1000) NULL,
    QUEUEID         INT          NULL,
    CONTACTCOUNT    INT          NULL,
    MESSAGECOUNT    INT          NULL,
    BLACKLISTCOUNT  INT          NULL,
    ZOMBIECOUNT     INT          NULL,
    RESPONSE        VARCHAR(MAX) NULL,
    CONSTRAINT PK_TBLSMSLOG PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX I_TBLSMSLOG_QUEUEID ON TBLSMSLOG (QUEUEID)
GO
