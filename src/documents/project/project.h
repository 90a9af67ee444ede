#pragma once

#include "documents/xml/xmlelement.h"

// "Project.XML": the regions, sites and panels of one project version.
//
// A region or site whose Name is empty is a level the user skipped: an unnamed Region
// holds exactly one Site standing directly under the project, and an unnamed Site holds
// exactly one Panel standing directly under its region (or, inside an unnamed Region,
// directly under the project). Start dates are day counts since 30 December 1899 written
// with a decimal point; the counters number default names and only grow.
namespace projectdoc {

class TXMLPanelType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(PanelType, Ansi, Text)  // a TPanelType value name
  QUENBY_XML_ATTR(Status, Ansi, Text)     // "Draft", or "Read" once read from the panel
};

// The contact and address attributes of the project, its regions and its sites.
class ContactAttributes : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ContactName, Ansi, Text)
  QUENBY_XML_ATTR(Address1, Ansi, Text)
  QUENBY_XML_ATTR(Address2, Ansi, Text)
  QUENBY_XML_ATTR(City, Ansi, Text)
  QUENBY_XML_ATTR(State, Ansi, Text)
  QUENBY_XML_ATTR(PostalCode, Ansi, Text)
  QUENBY_XML_ATTR(Country, Ansi, Text)
  QUENBY_XML_ATTR(Phone, Ansi, Text)
  QUENBY_XML_ATTR(FAX, Ansi, Text)
  QUENBY_XML_ATTR(EMail, Ansi, Text)
  QUENBY_XML_ATTR(Comment, Ansi, Text)
};

// The attributes Region and Site share. Their start dates may have been written with a
// decimal comma by an earlier release, so they read with a point.
class PlaceAttributes : public ContactAttributes {
 public:
  using ContactAttributes::ContactAttributes;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(StartDate, Ansi, Text | DecimalPoint)
};

class TXMLSiteType : public PlaceAttributes {
 public:
  using PlaceAttributes::PlaceAttributes;
  QUENBY_XML_ITEMS(Panel, TXMLPanelType)
};

class TXMLRegionType : public PlaceAttributes {
 public:
  using PlaceAttributes::PlaceAttributes;
  QUENBY_XML_ITEMS(Site, TXMLSiteType)
};

class TXMLProjectType : public ContactAttributes {
 public:
  using ContactAttributes::ContactAttributes;
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Version, Ansi, Text)    // the version folder, major_minor_build
  QUENBY_XML_ATTR(StartDate, Ansi, Text)  // returned exactly as stored
  QUENBY_XML_ATTR(Changes, Ansi, Text)
  QUENBY_XML_ATTR(RegionCounter, Int, Value)
  QUENBY_XML_ATTR(SiteCounter, Int, Value)
  QUENBY_XML_ATTR(PanelCounter, Int, Value)
  QUENBY_XML_ITEMS(Region, TXMLRegionType)
};

// Opens a project document; there is no new function, a project's document is always
// written from its template first.
TXMLProjectType LoadProject(const QString& fileName);

// The text of a new project document: the name and version as given (escaped, so any text
// gives a well-formed document), the current moment as start date, country "US", the three
// counters at 1 and every other contact attribute empty.
QString NewProjectDocument(const QString& Name, const QString& Version);

}  // namespace projectdoc
