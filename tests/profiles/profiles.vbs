' Tessmor as a script uses it: profiles, services, providers and profile
' sections through late binding, with failures read from Err. Each change
' is also looked up in the profile store's registry keys. Exits 1 when a
' check fails, 0 when all pass.
Option Explicit

Const STORE = "HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows Messaging Subsystem\Profiles\"
Dim failures, checks, shell
failures = 0
checks = 0
Set shell = CreateObject("WScript.Shell")

Sub Check(condition, what)
  checks = checks + 1
  If Not condition Then
    failures = failures + 1
    WScript.Echo "FAILED: " & what
  End If
End Sub

Sub CheckEqual(actual, expected, what)
  Check actual = expected, what & " (got """ & actual & """)"
End Sub

' A section key exists when a value in it can be read.
Function ValueExists(path)
  On Error Resume Next
  shell.RegRead path
  ValueExists = (Err.Number = 0)
  Err.Clear
End Function

' A profile's key: its global section names it.
Function ProfileExists(name)
  ProfileExists = ValueExists(STORE & name & "\13dbb0c8aa05101a9bb000aa002fc45a\001e3d12")
End Function


Dim profiles, profile, services, service, bag, providers, provider, section, x, failure
Set profiles = CreateObject("Tessmor.Profiles")
On Error Resume Next
profiles.Delete "T31 Script"
profiles.Delete "T31 Script Renamed"
On Error GoTo 0

Set profile = profiles.Add("T31 Script")
Check profile.Name = "T31 Script", "Add returns the profile"
Check ProfileExists("T31 Script"), "the profile's key exists"
Check profiles.Item("T31 Script").Name = "T31 Script", "Item by name"
On Error Resume Next
Set x = profiles.Item(0)
failure = Hex(Err.Number) & " " & Err.Description
Err.Clear
On Error GoTo 0
CheckEqual failure, "8000FFFF Could not find the profile", "Item(0) fails with its text"

Set services = profile.Services
Set service = services.Add("MSEMS", "Mail Server")
Check service.ServiceName = "MSEMS", "service name"
Check service.ServiceSupportFiles = "xchgcfg.dll;xchgab.dll;xchgstore.dll", "support files joined with ;"
Check services.Count = 1, "one service"
On Error Resume Next
Set x = services.Item(2)
failure = Hex(Err.Number) & " " & Err.Description
Err.Clear
On Error GoTo 0
CheckEqual failure, "8004010F Error in TServices.Get_Item", "Item past the end"

Set bag = CreateObject("Tessmor.PropertyBag")
bag.Add &H6608001E, "mail.example.org"
bag.Add &H66010003, 17
service.Configure 1, 0, bag
Set section = service.ProfSect
Check section.Item(&H6608001E) = "mail.example.org", "configured text property"
Check section.Item(&H6608001F) = "mail.example.org", "the same property read in its wide form"
Check section.Item(&H66010003) = 17, "configured number"
Check IsEmpty(section.Item(&H66770003)), "a missing property reads as Empty"

Set providers = service.Providers
Check providers.Count = 2, "the service's providers"
Set provider = providers.Add("EMS_MDB_public", bag)
Check Len(provider.UID) = 32, "provider UID as 32 hex digits"
Check ValueExists(STORE & "T31 Script\" & LCase(provider.UID) & "\0102300c"), "the provider's section key"
Check provider.ProfSect.Item(&H6608001E) = "mail.example.org", "the provider's section holds the bag"
providers.Delete 3
Check Not ValueExists(STORE & "T31 Script\" & LCase(provider.UID) & "\0102300c"), "deleted provider's section is gone"

Set section = profile.GlobalProfSect
section.Item(&H6620001E) = "value"
Check section.Item(&H6620001E) = "value", "global section write and read"
section.Item(&H66210102) = "0A0b"
Check section.Item(&H66210102) = "0A0B", "binary written as hex"
section.Item(&H6620001E) = Null
Check IsEmpty(section.Item(&H6620001E)), "Null deletes the property"
On Error Resume Next
section.Item(&H66220005) = 1
failure = Hex(Err.Number) & " " & Err.Description
Err.Clear
On Error GoTo 0
CheckEqual failure, "8000FFFF Unsupported property type", "unsupported type"

profile.Default = True
Check profiles.DefaultProfile.Name = "T31 Script", "default profile"
profile.Name = "T31 Script Renamed"
Check ProfileExists("T31 Script Renamed"), "renamed key"
Check Not ProfileExists("T31 Script"), "old key gone"
Check profile.Default, "the default follows the rename"
profile.Default = False
On Error Resume Next
Set x = profiles.DefaultProfile
failure = Hex(Err.Number) & " " & Err.Description
Err.Clear
On Error GoTo 0
CheckEqual failure, "8000FFFF Could not find the default profile", "no default left"

profile.Delete
Check Not ProfileExists("T31 Script Renamed"), "deleted profile's key is gone"

WScript.Echo checks - failures & " passed, " & failures & " failed"
If failures > 0 Then WScript.Quit 1
WScript.Quit 0
