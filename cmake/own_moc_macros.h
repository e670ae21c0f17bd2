// What moc must know of Qt's macros without reading Qt's headers: those at file scope, where an
// unknown one would hide the class after it, and the literals, whose raw strings it reads as text
// only inside a macro's arguments.
#define Q_DECLARE_METATYPE(...)
#define Q_COREAPP_STARTUP_FUNCTION(...)
#define QStringLiteral(str) str
#define QByteArrayLiteral(str) str
