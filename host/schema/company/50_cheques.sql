-- Cheques and notes: the four portfolios (one shape, so that they can be read as one UNION), their bordro
-- lines, the guarantors of customer notes, the history of each item and the number series.

-- Portfolio of own (payable) cheques.
CREATE TABLE TBLBCEK (
    SC_NO           VARCHAR(15) NOT NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CARI_KOD        VARCHAR(15) NULL,
    SC_YERI         CHAR(1)     NULL,               -- 'P' in the portfolio, 'C' given to a customer
    SC_SONDUR       CHAR(1)     NULL,               -- final state; 'O' settled
    GIRTRH          DATETIME    NULL,
    VADETRH         DATETIME    NULL,
    SC_ODETRH       DATETIME    NULL,
    SC_ALB_NO       VARCHAR(15) NULL,               -- bordro that brought the item in
    SC_VERB_NO      VARCHAR(15) NULL,               -- bordro that sent it out
    BANKA           VARCHAR(50) NULL,
    SUBE            VARCHAR(50) NULL,
    HESAPNO         VARCHAR(30) NULL,
    BORCLU          VARCHAR(100) NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    KURFARKI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOVTIP          SMALLINT    NOT NULL DEFAULT 0,
    DOVTUT          DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIRMADOVTUT     DECIMAL(28,8) NOT NULL DEFAULT 0,
    MUH_KOD         VARCHAR(35) NULL,
    PROJE_KODU      VARCHAR(15) NULL,
    YEDEK3          DECIMAL(28,8) NOT NULL DEFAULT 0,
    YEDEK5          CHAR(1)     NULL,               -- 'E' local-currency amounts to redenominate
    YEDEK7          SMALLINT    NOT NULL DEFAULT 0, -- 1 on rows that the year-end transfer wrote
    YEDEK13         CHAR(1)     NULL,               -- 'E' booked on the account of its currency
    CONSTRAINT PK_TBLBCEK PRIMARY KEY (SC_NO)
)
GO
CREATE INDEX TBLBCEK_VADE ON TBLBCEK (SUBE_KODU, VADETRH)
GO

-- Bordro lines of own (payable) cheques: A_V 'A' an incoming bordro, 'V' an outgoing one.
CREATE TABLE TBLBCEKPARCA (
    OTOSIRANO       INT IDENTITY(1,1) NOT NULL,
    A_V             CHAR(1)     NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TARIH           DATETIME    NULL,
    CARI_KOD        VARCHAR(15) NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLBCEKPARCA PRIMARY KEY (OTOSIRANO)
)
GO

CREATE TABLE TBLBCEKNO (
    SERI            VARCHAR(3)  NOT NULL,
    SIRA_NO         VARCHAR(15) NULL,               -- the series, the year's two digits and a counter
    ALB_NO          VARCHAR(15) NULL,
    VERB_NO         VARCHAR(15) NULL,
    CONSTRAINT PK_TBLBCEKNO PRIMARY KEY (SERI)
)
GO

-- Portfolio of customer cheques.
CREATE TABLE TBLMCEK (
    SC_NO           VARCHAR(15) NOT NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CARI_KOD        VARCHAR(15) NULL,
    SC_YERI         CHAR(1)     NULL,               -- 'P' in the portfolio, 'C' given to a customer
    SC_SONDUR       CHAR(1)     NULL,               -- final state; 'O' settled
    GIRTRH          DATETIME    NULL,
    VADETRH         DATETIME    NULL,
    SC_ODETRH       DATETIME    NULL,
    SC_ALB_NO       VARCHAR(15) NULL,               -- bordro that brought the item in
    SC_VERB_NO      VARCHAR(15) NULL,               -- bordro that sent it out
    BANKA           VARCHAR(50) NULL,
    SUBE            VARCHAR(50) NULL,
    HESAPNO         VARCHAR(30) NULL,
    BORCLU          VARCHAR(100) NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    KURFARKI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOVTIP          SMALLINT    NOT NULL DEFAULT 0,
    DOVTUT          DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIRMADOVTUT     DECIMAL(28,8) NOT NULL DEFAULT 0,
    MUH_KOD         VARCHAR(35) NULL,
    PROJE_KODU      VARCHAR(15) NULL,
    YEDEK3          DECIMAL(28,8) NOT NULL DEFAULT 0,
    YEDEK5          CHAR(1)     NULL,               -- 'E' local-currency amounts to redenominate
    YEDEK7          SMALLINT    NOT NULL DEFAULT 0, -- 1 on rows that the year-end transfer wrote
    YEDEK13         CHAR(1)     NULL,               -- 'E' booked on the account of its currency
    CONSTRAINT PK_TBLMCEK PRIMARY KEY (SC_NO)
)
GO
CREATE INDEX TBLMCEK_VADE ON TBLMCEK (SUBE_KODU, VADETRH)
GO

-- Bordro lines of customer cheques: A_V 'A' an incoming bordro, 'V' an outgoing one.
CREATE TABLE TBLMCEKPARCA (
    OTOSIRANO       INT IDENTITY(1,1) NOT NULL,
    A_V             CHAR(1)     NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TARIH           DATETIME    NULL,
    CARI_KOD        VARCHAR(15) NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLMCEKPARCA PRIMARY KEY (OTOSIRANO)
)
GO

CREATE TABLE TBLMCEKNO (
    SERI            VARCHAR(3)  NOT NULL,
    SIRA_NO         VARCHAR(15) NULL,               -- the series, the year's two digits and a counter
    ALB_NO          VARCHAR(15) NULL,
    VERB_NO         VARCHAR(15) NULL,
    CONSTRAINT PK_TBLMCEKNO PRIMARY KEY (SERI)
)
GO

-- Portfolio of own (payable) notes.
CREATE TABLE TBLBSEN (
    SC_NO           VARCHAR(15) NOT NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CARI_KOD        VARCHAR(15) NULL,
    SC_YERI         CHAR(1)     NULL,               -- 'P' in the portfolio, 'C' given to a customer
    SC_SONDUR       CHAR(1)     NULL,               -- final state; 'O' settled
    GIRTRH          DATETIME    NULL,
    VADETRH         DATETIME    NULL,
    SC_ODETRH       DATETIME    NULL,
    SC_ALB_NO       VARCHAR(15) NULL,               -- bordro that brought the item in
    SC_VERB_NO      VARCHAR(15) NULL,               -- bordro that sent it out
    BANKA           VARCHAR(50) NULL,
    SUBE            VARCHAR(50) NULL,
    HESAPNO         VARCHAR(30) NULL,
    BORCLU          VARCHAR(100) NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    KURFARKI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOVTIP          SMALLINT    NOT NULL DEFAULT 0,
    DOVTUT          DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIRMADOVTUT     DECIMAL(28,8) NOT NULL DEFAULT 0,
    MUH_KOD         VARCHAR(35) NULL,
    PROJE_KODU      VARCHAR(15) NULL,
    YEDEK3          DECIMAL(28,8) NOT NULL DEFAULT 0,
    YEDEK5          CHAR(1)     NULL,               -- 'E' local-currency amounts to redenominate
    YEDEK7          SMALLINT    NOT NULL DEFAULT 0, -- 1 on rows that the year-end transfer wrote
    YEDEK13         CHAR(1)     NULL,               -- 'E' booked on the account of its currency
    CONSTRAINT PK_TBLBSEN PRIMARY KEY (SC_NO)
)
GO
CREATE INDEX TBLBSEN_VADE ON TBLBSEN (SUBE_KODU, VADETRH)
GO

-- Bordro lines of own (payable) notes: A_V 'A' an incoming bordro, 'V' an outgoing one.
CREATE TABLE TBLBSENPARCA (
    OTOSIRANO       INT IDENTITY(1,1) NOT NULL,
    A_V             CHAR(1)     NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TARIH           DATETIME    NULL,
    CARI_KOD        VARCHAR(15) NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLBSENPARCA PRIMARY KEY (OTOSIRANO)
)
GO

CREATE TABLE TBLBSENNO (
    SERI            VARCHAR(3)  NOT NULL,
    SIRA_NO         VARCHAR(15) NULL,               -- the series, the year's two digits and a counter
    ALB_NO          VARCHAR(15) NULL,
    VERB_NO         VARCHAR(15) NULL,
    CONSTRAINT PK_TBLBSENNO PRIMARY KEY (SERI)
)
GO

-- Portfolio of customer notes.
CREATE TABLE TBLMSEN (
    SC_NO           VARCHAR(15) NOT NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CARI_KOD        VARCHAR(15) NULL,
    SC_YERI         CHAR(1)     NULL,               -- 'P' in the portfolio, 'C' given to a customer
    SC_SONDUR       CHAR(1)     NULL,               -- final state; 'O' settled
    GIRTRH          DATETIME    NULL,
    VADETRH         DATETIME    NULL,
    SC_ODETRH       DATETIME    NULL,
    SC_ALB_NO       VARCHAR(15) NULL,               -- bordro that brought the item in
    SC_VERB_NO      VARCHAR(15) NULL,               -- bordro that sent it out
    BANKA           VARCHAR(50) NULL,
    SUBE            VARCHAR(50) NULL,
    HESAPNO         VARCHAR(30) NULL,
    BORCLU          VARCHAR(100) NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    KURFARKI        DECIMAL(28,8) NOT NULL DEFAULT 0,
    DOVTIP          SMALLINT    NOT NULL DEFAULT 0,
    DOVTUT          DECIMAL(28,8) NOT NULL DEFAULT 0,
    FIRMADOVTUT     DECIMAL(28,8) NOT NULL DEFAULT 0,
    MUH_KOD         VARCHAR(35) NULL,
    PROJE_KODU      VARCHAR(15) NULL,
    YEDEK3          DECIMAL(28,8) NOT NULL DEFAULT 0,
    YEDEK5          CHAR(1)     NULL,               -- 'E' local-currency amounts to redenominate
    YEDEK7          SMALLINT    NOT NULL DEFAULT 0, -- 1 on rows that the year-end transfer wrote
    YEDEK13         CHAR(1)     NULL,               -- 'E' booked on the account of its currency
    CONSTRAINT PK_TBLMSEN PRIMARY KEY (SC_NO)
)
GO
CREATE INDEX TBLMSEN_VADE ON TBLMSEN (SUBE_KODU, VADETRH)
GO

-- Bordro lines of customer notes: A_V 'A' an incoming bordro, 'V' an outgoing one.
CREATE TABLE TBLMSENPARCA (
    OTOSIRANO       INT IDENTITY(1,1) NOT NULL,
    A_V             CHAR(1)     NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TARIH           DATETIME    NULL,
    CARI_KOD        VARCHAR(15) NULL,
    SUBE_KODU       SMALLINT    NOT NULL DEFAULT 0,
    CONSTRAINT PK_TBLMSENPARCA PRIMARY KEY (OTOSIRANO)
)
GO

CREATE TABLE TBLMSENNO (
    SERI            VARCHAR(3)  NOT NULL,
    SIRA_NO         VARCHAR(15) NULL,               -- the series, the year's two digits and a counter
    ALB_NO          VARCHAR(15) NULL,
    VERB_NO         VARCHAR(15) NULL,
    CONSTRAINT PK_TBLMSENNO PRIMARY KEY (SERI)
)
GO

CREATE TABLE TBLKEFILTRA (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    BORDRO_NO       VARCHAR(15) NOT NULL,
    KEFIL           VARCHAR(100) NULL,
    ADRES           VARCHAR(200) NULL,
    CONSTRAINT PK_TBLKEFILTRA PRIMARY KEY (INCKEYNO)
)
GO

-- History of an item: TURU '1' customer cheque, '2' customer note, '3' own cheque, '4' own note.
CREATE TABLE TBLCEKSENLOG (
    INCKEYNO        INT IDENTITY(1,1) NOT NULL,
    SC_NO           VARCHAR(15) NOT NULL,
    TURU            CHAR(1)     NOT NULL,
    TARIH           DATETIME    NULL,
    SC_YERI         CHAR(1)     NULL,
    SC_SONDUR       CHAR(1)     NULL,
    TUTAR           DECIMAL(28,8) NOT NULL DEFAULT 0,
    ACIKLAMA        VARCHAR(50) NULL,
    CONSTRAINT PK_TBLCEKSENLOG PRIMARY KEY (INCKEYNO)
)
GO
CREATE INDEX TBLCEKSENLOG_SC ON TBLCEKSENLOG (SC_NO, TURU)
GO
