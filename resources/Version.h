/* The program's version, shared by the code and the version resource (KalvexFloater.rc). */
#ifndef KF_RESOURCES_VERSION_H
#define KF_RESOURCES_VERSION_H

#define KF_VERSION_MAJOR 4
#define KF_VERSION_MINOR 0
#define KF_VERSION_RELEASE 0
#define KF_VERSION_BUILD 1
#define KF_VERSION_TEXT "4.00.1"
#define KF_VERSION_TEXT_U u"4.00.1"

#endif
