#include "platform/system_reason.h"

#include "platform/message_text.h"

#include <cerrno>

namespace morvi {

QString systemReason(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
        return msg("на диске не осталось свободного места");
    case EDQUOT:
        return msg("превышена дисковая квота");
    case EFBIG:
        return msg("файл слишком велик");
    case EACCES:
        return msg("отказано в доступе");
    case EPERM:
        return msg("операция не позволена");
    case EROFS:
        return msg("файловая система доступна только для чтения");
    case ENOENT:
        return msg("нет такого файла или папки");
    case ENOTDIR:
        return msg("часть пути не является папкой");
    case EISDIR:
        return msg("это папка");
    case EEXIST:
        return msg("файл уже существует");
    case ENOTEMPTY:
        return msg("папка не пуста");
    case EIO:
        return msg("ошибка ввода-вывода");
    case ENAMETOOLONG:
        return msg("слишком длинное имя файла");
    case ELOOP:
        return msg("слишком много уровней символьных ссылок");
    case EMFILE:
        return msg("открыто слишком много файлов");
    case ENFILE:
        return msg("в системе открыто слишком много файлов");
    case ETXTBSY:
        return msg("файл занят");
    case EBUSY:
        return msg("устройство или ресурс занято");
    case ENXIO:
        return msg("нет такого устройства или адреса");
    case ENODEV:
        return msg("нет такого устройства");
    case EXDEV:
        return msg("ссылка между разными файловыми системами");
    case ENOMEM:
        return msg("недостаточно памяти");
    case EINVAL:
        return msg("недопустимый аргумент");
    case EAGAIN:
        return msg("ресурс временно недоступен");
    case EINTR:
        return msg("вызов прерван");
    case EBADF:
        return msg("неверный дескриптор файла");
    case ESPIPE:
        return msg("файл не допускает перемещения по нему");
    case EOVERFLOW:
        return msg("значение слишком велико для этого типа данных");
    case EOPNOTSUPP:
        return msg("операция не поддерживается");
    case ENOSYS:
        return msg("функция не реализована");
    case ECHILD:
        return msg("нет дочерних процессов");
    default:
        return msg("системная ошибка %1").arg(errnoValue);
    }
}

} // namespace morvi
