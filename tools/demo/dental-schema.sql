-- The dental practice system's patient table, as far as the floater reads it. The floater never writes here.
CREATE TABLE Patient (
    DisplayedPersonalNo VARCHAR(20) NOT NULL,
    Active INTEGER,
    Email VARCHAR(100),
    Title VARCHAR(30),
    FirstName VARCHAR(50),
    LastName VARCHAR(50),
    BirthDate TIMESTAMP,
    Sex VARCHAR(2),
    Home VARCHAR(30),
    Work VARCHAR(30),
    Mobile VARCHAR(30),
    Fax VARCHAR(30),
    Protected INTEGER,
    Address1 VARCHAR(100),
    Address2 VARCHAR(100),
    City VARCHAR(50),
    PostalCode VARCHAR(10)
);
CREATE INDEX Patient_DisplayedPersonalNo ON Patient (DisplayedPersonalNo);
