// The identities that the platform's ADO 2.x header (adoint.h) declares and
// leaves to the program to define: the classes, and the interfaces that the
// server answers to and callers ask for.
#include <windows.h>
#include <ole2.h>
#include <adoint.h>

#define ADO_GUID(name, l) extern "C" const GUID name = {l, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x6d, 0x2e, 0xa4}}

ADO_GUID(CLSID_Connection, 0x00000514);
ADO_GUID(CLSID_Recordset, 0x00000535);
ADO_GUID(CLSID_Command, 0x00000507);
ADO_GUID(IID__ADO, 0x00000534);
ADO_GUID(IID__ADOCollection, 0x00000512);
ADO_GUID(IID_Connection15, 0x00000515);
ADO_GUID(IID__Connection, 0x00000550);
ADO_GUID(IID_Recordset15, 0x0000050e);
ADO_GUID(IID_Recordset20, 0x0000054f);
ADO_GUID(IID_Recordset21, 0x00000555);
ADO_GUID(IID__Recordset, 0x00000556);
ADO_GUID(IID_Command15, 0x00000508);
ADO_GUID(IID_Command25, 0x0000054e);
extern "C" const GUID IID__Command = {0xb08400bd, 0xf9d1, 0x4d02, {0xb8, 0x56, 0x71, 0xd5, 0xdb, 0xa1, 0x23, 0xe9}};
ADO_GUID(IID_Fields15, 0x00000506);
ADO_GUID(IID_Fields20, 0x0000054d);
ADO_GUID(IID_Fields, 0x00000564);
ADO_GUID(IID_Field15, 0x00000505);
ADO_GUID(IID_Field20, 0x0000054c);
ADO_GUID(IID_Field, 0x00000569);
