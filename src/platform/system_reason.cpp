#include "platform/system_reason.h"

#include "platform/message_text.h"

#include <cerrno>
#include <sys/stat.h>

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
    case EPIPE:
        return msg("канал закрыт читающей стороной");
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

QString systemReason(QFileDevice::FileError error, int errnoValue) {
    if (errnoValue != 0) return systemReason(errnoValue);
    switch (error) {
    case QFileDevice::ReadError:
        return msg("ошибка чтения");
    case QFileDevice::WriteError:
        return msg("ошибка записи");
    case QFileDevice::ResourceError:
        return msg("не хватает ресурсов системы");
    case QFileDevice::OpenError:
        return msg("файл не открывается");
    case QFileDevice::AbortError:
        return msg("операция прервана");
    case QFileDevice::TimeOutError:
        return msg("время ожидания истекло");
    case QFileDevice::RemoveError:
        return msg("файл не удаляется");
    case QFileDevice::RenameError:
        return msg("файл не переименовывается");
    case QFileDevice::PositionError:
        return msg("ошибка перемещения по файлу");
    case QFileDevice::ResizeError:
        return msg("размер файла не меняется");
    case QFileDevice::PermissionsError:
        return msg("права доступа не меняются");
    case QFileDevice::CopyError:
        return msg("файл не копируется");
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::NoError:
        break;
    }
    return msg("ошибка ввода-вывода");
}

QString fileKindReason(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return msg("это папка, а не файл");
    case S_IFIFO:
        return msg("это не обычный файл, а именованный канал");
    case S_IFSOCK:
        return msg("это не обычный файл, а сокет");
    case S_IFCHR:
    case S_IFBLK:
        return msg("это не обычный файл, а устройство");
    default:
        return msg("это не обычный файл");
    }
}

} // namespace morvi
